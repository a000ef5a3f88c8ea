#pragma once
// Code pages of import sources: the options name an entry of the code-page
// list by its number; a number the list lacks stands for windows-1250 and
// is never used itself.
namespace kx {

// The list's number a stored number stands for (1250 when unlisted).
unsigned ImportListedCodePage(unsigned codePage);
// The code page the bytes convert from: the special entries 0 ANSI, 1 OEM
// and 2 MAC are windows-1250, cp852 and x-mac-ce.
unsigned ImportConversionCodePage(unsigned codePage);

}  // namespace kx
