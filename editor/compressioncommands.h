#pragma once

class RichTextBox;

// "HTML komprese" and "HTML dekomprese": the whole text rewritten in one change, so one
// undo takes it back.
namespace CompressionCommands {

void CompressHtml(RichTextBox &box);
void DecompressHtml(RichTextBox &box);

} // namespace CompressionCommands
