#include "editor/longlinelayouts.h"

#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>

#include <algorithm>

namespace LongLineLayouts {
namespace {

void keepGlyphs(const QTextBlock &first, const QTextBlock &last)
{
    for (QTextBlock block = first; block.isValid(); block = block.next()) {
        // Asking a short line for its layout would create one per line; a line that was long
        // and is short now keeps the flag, which costs little at its size.
        if (block.length() > kLongLine)
            block.layout()->setCacheEnabled(true);
        if (block == last)
            break;
    }
}

} // namespace

void watch(QTextDocument *document)
{
    if (!document || document->property("lantoraLongLines").toBool())
        return;
    document->setProperty("lantoraLongLines", true);
    keepGlyphs(document->firstBlock(), document->lastBlock());
    // Sent before the layout of the change, so the new lines are laid out with the flag set.
    QObject::connect(document, &QTextDocument::contentsChange, document,
                     [document](int position, int, int added) {
                         const int end = std::min(position + added, document->characterCount() - 1);
                         keepGlyphs(document->findBlock(position), document->findBlock(end));
                     });
}

} // namespace LongLineLayouts
