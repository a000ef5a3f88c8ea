#pragma once
// Home page buttons on the clipboard: a whole button ("HomeEx button") and
// the Name of a button ("HomeEx button ID").
#include <cstdint>
#include <string>
#include <string_view>

namespace kx {

class THEButton;
class THEIconList;

inline constexpr const char* kHomeExButtonFormat = "HomeEx button";
inline constexpr const char* kHomeExButtonIDFormat = "HomeEx button ID";

// The record: six texts (32-bit little-endian length, windows-1250 bytes):
// Owner, Caption, Description, Icon, Action, StyleClass; a byte Double; the
// 32-bit id of the source icon list in this process.
std::string EncodeButtonRecord(const THEButton& button);
// Fills a button made without Name (Owner first, then the Caption); false
// for a record too short. iconListId receives the source list's id.
bool DecodeButtonRecord(std::string_view record, THEButton& button, uint32_t& iconListId);

void CopyButtonToClipboard(const THEButton& button);
// False when the clipboard holds no button; sourceIcons receives the live
// icon list it came from (null when that list is gone or not of this process).
bool PasteButtonFromClipboard(THEButton& button, THEIconList*& sourceIcons);
bool ClipboardHasButton();
void PutButtonIDToClipboard(const std::string& name);
std::string GetButtonIDFromClipboard();
bool ClipboardHasButtonID();

}  // namespace kx
