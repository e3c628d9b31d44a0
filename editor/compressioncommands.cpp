/*
 * Runs an HTML compression or decompression pass over a box's whole text and puts the result back
 * with one setText call.
 */
#include "editor/compressioncommands.h"

#include "editor/htmlcompression.h"
#include "editor/richtextbox.h"

#include <QApplication>

namespace CompressionCommands {

namespace {

void rewrite(RichTextBox &box, QString (*pass)(const QString &))
{
    // The wait cursor shows while the pass runs.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    box.setText(pass(box.Text()));
    QApplication::restoreOverrideCursor();
}

} // namespace

void CompressHtml(RichTextBox &box)
{
    rewrite(box, &HtmlCompression::compress);
}

void DecompressHtml(RichTextBox &box)
{
    rewrite(box, &HtmlCompression::decompress);
}

} // namespace CompressionCommands
