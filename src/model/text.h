// Number texts, the tokenizers that every reader of the program's text formats splits its lines with,
// the end-of-section test, and the escaping of labels in plain-text files.
//
// Texts are UTF-8. Positions are 1-based byte indexes into the text (a caller starts a line with 1);
// every tokenizer advances the position for the next call. Numbers always use "." as decimal point,
// whatever the locale.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace tulvo {

// ---- Numbers to text --------------------------------------------------------------------------------

// Decimal text, "-" before negative numbers, no blanks.
std::string IntToText(int64_t value);
std::string IntToTextAlt(int64_t value);
// Padded on the left with blanks to the width; longer texts are not cut.
std::string IntToTextWidth(int64_t value, int width);
// The same characters written at `out` (room for the width, and for 20 characters at least), without a
// string of their own; returns the end of what was written.
char* PutIntWidth(char* out, int64_t value, int width);
std::string Int64ToText(int64_t value);
std::string Int64ToTextWidth(int64_t value, int width);

// Fixed-point text rounded to `decimals` places (halves away from zero; no decimal point when decimals is
// 0), padded on the left with blanks to the width. Width and decimals are taken in 0..255. A value that
// rounds to zero is written without a minus sign.
std::string RealToText(double value, int width, int decimals);
std::string RealToTextAlt(double value, int width, int decimals);

// ---- Text to numbers --------------------------------------------------------------------------------
//
// Valid integer text: optional leading blanks, then either an optional "+" or "-" and decimal digits, or
// a hexadecimal number introduced by "$", "x", "X", "0x" or "0X" (no sign). Nothing may follow the last
// digit. The value must lie in the range of a 32-bit signed integer.
// Valid real text: optional leading blanks, an optional sign, digits with an optional "." and fraction
// digits (at least one digit in all), an optional exponent ("e" or "E", optional sign, digits); nothing
// may follow. A comma is never a decimal separator. Values beyond the type's range are invalid.
// The plain conversions give 0 for invalid text; the Try forms say whether the text was valid and leave
// `out` unchanged when it was not.

int32_t TextToInt(std::string_view text);
int32_t TextToIntAlt(std::string_view text);
bool TryTextToInt(std::string_view text, int32_t& out);
float TextToSingle(std::string_view text);
bool TryTextToSingle(std::string_view text, float& out);
double TextToReal(std::string_view text);
bool TryTextToReal(std::string_view text, double& out);

// ---- Tokenizers -------------------------------------------------------------------------------------
//
// Separator tokenizers: skip separators from the position, return the run of non-separators that
// follows, and leave the position at the separator that ended it (or the length plus 1). Past the end,
// or when only separators remain, the token is empty. Bytes of 0x80 and above are never separators.

// Separators: blank ( ) , - / [ ] |
std::string ScanRangeToken(std::string_view text, int& pos);
// Separators: blank ( ) , / [ ] |   ("-" belongs to the token)
std::string ScanSignedToken(std::string_view text, int& pos);
// Separators: blank and tab.
std::string ScanSpaceToken(std::string_view text, int& pos);

// Quoting tokenizers: skip blanks (only blanks). A token that starts with an ASCII letter or digit is
// unquoted and runs to the next blank; the position is left at that blank (or the length plus 1).
// Any other character is the quote: the token runs to the next occurrence of it, and the position goes
// after the closing quote (the length plus 2 when there is none). A non-ASCII quote is its whole UTF-8
// sequence. At the end of the text the token is empty and the position is past the end.
std::string ScanQuotedToken(std::string_view text, int& pos);
// The length in bytes of the character at text[i]: its UTF-8 sequence when the bytes there are one
// well-formed character, else 1 (a byte taken alone).
size_t Utf8CharLength(std::string_view text, size_t i);
// As ScanQuotedToken; a leading "-" also starts an unquoted token.
std::string ScanQuotedSignedToken(std::string_view text, int& pos);
// As ScanQuotedSignedToken; a leading "?" (ask at replay) also starts an unquoted token.
std::string ScanMacroToken(std::string_view text, int& pos);

// ---- Sections and labels ----------------------------------------------------------------------------

// True for a line that ends a data section: the empty line, one or two blanks, or "*" followed by one of
// C, H, N, P, V in either case (*Cluster, *Hierarchy, *Network, *Partition, *Vector, *Vertices ...).
bool IsSectionEnd(std::string_view line);

// Labels in plain-text files: "'" becomes &#39;, "&" becomes &#38; (unless "#" follows, so an existing
// reference passes through), every character of code 128 or more becomes &#N; with N its UTF-16 code
// unit(s). Bytes that are not valid UTF-8 are taken as the Latin-1 characters of their codes.
std::string EscapeLabel(std::string_view text);
// Turns &#N; references (N as TextToInt reads it, so &#x41; is A) back into UTF-8 characters; a pair of
// references to a high and a low surrogate gives the one character they encode. A code that is not a
// number gives the character with code 0; a lone surrogate, a negative code or one above 10FFFF gives
// U+FFFD.
std::string UnescapeLabel(std::string_view text);

// The name part of an object title "N. name (size)": the text after the first blank up to, not
// including, the blank before the last "(" (to the end when there is no "(").
std::string TitleNamePart(std::string_view title);
// The name part of the title, escaped for a plain-text file (section headers of project files).
std::string TitleToObjectName(std::string_view title);

}  // namespace tulvo
