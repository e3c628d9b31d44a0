#pragma once

#include <QString>

class frmDoc;

// What a save asks when the text and the encoding it is written in disagree.
namespace EncodingQuestions {

// False when the save must not go on. A character the window's encoding cannot hold asks
// whether to save in UTF-8 instead (No is the default); a declaration naming another encoding
// than the one written asks whether to update it (the default), which is one undo step.
// The window's format is changed only when the save goes on.
bool beforeSave(frmDoc &doc, const QString &path);

} // namespace EncodingQuestions
