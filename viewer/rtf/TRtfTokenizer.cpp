/*
 * Cuts RTF bytes into tokens in one forward pass. Next, ReadBinary and SkipGroup all move the same
 * position, so the order of calls matters: raw bytes must be read straight after their \bin word,
 * and a group skipped only once its opening brace has been consumed. When the data runs out, even
 * after a lone backslash, Next returns a token whose kind was never set.
 */
#include "TRtfTokenizer.h"

#include <climits>

namespace {

bool IsLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

int HexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

} // namespace

TRtfTokenizer::TToken TRtfTokenizer::Next()
{
    TToken token;
    const qsizetype size = FData.size();
    while (FPos < size) {
        const char c = FData[FPos];
        if (c == '{') {
            ++FPos;
            token.Kind = tkGroupOpen;
            return token;
        }
        if (c == '}') {
            ++FPos;
            token.Kind = tkGroupClose;
            return token;
        }
        if (c == '\\') {
            ++FPos;
            if (FPos >= size)
                return token;
            const char d = FData[FPos];
            if (IsLetter(d)) {
                const qsizetype start = FPos;
                while (FPos < size && IsLetter(FData[FPos]))
                    ++FPos;
                // Names are short; an endless run of letters is cut, not kept whole.
                token.Text = FData.sliced(start, qMin<qsizetype>(FPos - start, MaxWordLength));
                token.Kind = tkWord;
                bool negative = false;
                // A minus belongs to the word only when a digit follows; in "\b-x" it stays behind
                // and starts the next text token.
                if (FPos < size && FData[FPos] == '-' && FPos + 1 < size && IsDigit(FData[FPos + 1])) {
                    negative = true;
                    ++FPos;
                }
                if (FPos < size && IsDigit(FData[FPos])) {
                    long long value = 0;
                    while (FPos < size && IsDigit(FData[FPos])) {
                        // Digits past the int range are consumed but no longer added, so the long
                        // long cannot overflow: 99999999999 stops at 9999999999 and is then
                        // clamped to 2147483647.
                        if (value <= INT_MAX)
                            value = value * 10 + (FData[FPos] - '0');
                        ++FPos;
                    }
                    if (negative)
                        value = -value;
                    token.HasParam = true;
                    token.Param = int(qBound<long long>(INT_MIN, value, (long long)INT_MAX));
                }
                // One space ends the word and is swallowed; a second one is text.
                if (FPos < size && FData[FPos] == ' ')
                    ++FPos;
                return token;
            }
            ++FPos;
            if (d == '\'') {
                const int high = FPos < size ? HexValue(FData[FPos]) : -1;
                const int low = FPos + 1 < size ? HexValue(FData[FPos + 1]) : -1;
                if (high < 0 || low < 0) {
                    // A broken escape: drop it (with its one hex digit) and read on.
                    if (high >= 0)
                        ++FPos;
                    continue;
                }
                // Both digits are valid here: \'e9 gives 14 * 16 + 9 = 233.
                FPos += 2;
                token.Kind = tkHex;
                token.Param = high * 16 + low;
                return token;
            }
            token.Kind = tkSymbol;
            token.Symbol = d;
            return token;
        }
        // Raw line breaks are not content, but they do split a run: "ab", a break and "cd" come
        // out as two text tokens.
        if (c == '\r' || c == '\n') {
            ++FPos;
            continue;
        }
        const qsizetype start = FPos;
        while (FPos < size) {
            const char e = FData[FPos];
            if (e == '{' || e == '}' || e == '\\' || e == '\r' || e == '\n')
                break;
            ++FPos;
        }
        token.Kind = tkText;
        token.Text = FData.sliced(start, FPos - start);
        return token;
    }
    return token;
}

QByteArrayView TRtfTokenizer::ReadBinary(qint64 n)
{
    if (n <= 0)
        return {};
    // A count larger than what remains is cut to the rest of the data.
    const qsizetype count = qsizetype(qMin<qint64>(n, FData.size() - FPos));
    const QByteArrayView bytes = FData.sliced(FPos, count);
    FPos += count;
    return bytes;
}

bool TRtfTokenizer::SkipGroup()
{
    // Starts at 1 for the brace already read. True leaves the position just past the matching
    // brace; false means the data ended first.
    int depth = 1;
    const qsizetype size = FData.size();
    while (FPos < size) {
        const char c = FData[FPos++];
        if (c == '{') {
            ++depth;
        } else if (c == '}') {
            if (--depth == 0)
                return true;
        } else if (c == '\\' && FPos < size) {
            // An escaped brace or backslash does not count; \binN hides N raw bytes.
            if (FData[FPos] == 'b' && FData.sliced(FPos).startsWith("bin")) {
                // Back to the backslash, so that Next parses the whole word and its number. In
                // "\bin3 }}}" the three braces are then jumped over as data. Longer words such as
                // \binx are just consumed.
                --FPos;
                const TToken word = Next();
                if (word.Kind == tkWord && word.Text == "bin" && word.HasParam)
                    ReadBinary(word.Param);
                continue;
            }
            ++FPos;
        }
    }
    return false;
}
