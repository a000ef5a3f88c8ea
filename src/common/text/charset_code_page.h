#pragma once
// The Windows code page of an RTF or font character set number
// (\fcharsetN), as the Windows charset translation gives it.
namespace kx {

// -1 for a character set without a code page of its own (DEFAULT_CHARSET,
// OEM_CHARSET, unknown numbers).
int CharsetToCodePage(int charset);

}  // namespace kx
