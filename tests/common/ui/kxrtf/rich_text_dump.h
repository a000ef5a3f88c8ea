#pragma once
// A rich text document as lines of text, one per paragraph and one per run
// of equal format, for golden files and the kxrtf test program:
//   P align=left|center|right|justify li=PT ri=PT fi=PT list=KIND start=N
//     R "TEXT" font=NAME size=PT [b] [i] [strike] [ul=KIND] [fg=#rrggbb]
//       [bg=#rrggbb] [super] [sub] [link=URL] [field="INSTRUCTION"]
//       [picture=KIND WxH] [item=KIND WxH]
// TEXT is a JSON string.
#include <string>

class QTextDocument;

namespace kx::test {

std::string DumpRichText(const QTextDocument& document);
std::string JsonString(const std::string& utf8);

}  // namespace kx::test
