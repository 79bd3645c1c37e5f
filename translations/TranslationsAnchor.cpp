// The compiled catalogues are added to this library by qt_add_resources; TLanguage pulls them
// into every program with Q_INIT_RESOURCE.
