#pragma once

#include <QList>
#include <QString>
#include <QStringView>

// Where a page names its own encoding: <meta charset=...>, <meta http-equiv="Content-Type"
// content="...; charset=...">, the XML declaration's encoding="..." and CSS's @charset "...".
struct CharsetDeclaration
{
    qsizetype start = 0;  // of the name, in the text searched
    qsizetype length = 0;
    QString label;        // the name as written
};

// Browsers look only at the start of a page; so do we.
constexpr qsizetype kDeclarationScan = 64 * 1024;

// In the order they stand, among the first `limit` characters. Comments are skipped.
QList<CharsetDeclaration> findCharsetDeclarations(QStringView text, qsizetype limit = kDeclarationScan);

// The text with each declaration's name replaced by `label`.
QString withCharsetLabel(QStringView text, const QList<CharsetDeclaration> &declarations,
                         const QString &label);
