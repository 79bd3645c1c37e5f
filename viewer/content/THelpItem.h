#pragma once

class THelpText;

// One text under an index keyword.
class THelpItem {
public:
    THelpText *HelpText = nullptr;
    THelpItem *Next = nullptr;
};
