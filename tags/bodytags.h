#pragma once

#include "tags/tagwrite.h"

// The body and text dialogs: BODY, A, IMG, FONT, HR, OL, UL.

struct BodyFields
{
    QString background;
    QString bgcolor;
    QString alink;
    QString link;
    QString vlink;
    QString text;
};
TagWrite writeBody(const BodyFields &f, const QString &selection);

struct AFields
{
    QString prefix;
    QString address;
    QString name;
    QString target;
    QString title;
};
TagWrite writeA(const AFields &f, const QString &selection);

struct ImgFields
{
    QString prefix;
    QString address;
    QString alt;
    QString align;
    QString border;
    QString height;
    QString width;
    QString hspace;
    QString vspace;
    QString usemap = QStringLiteral("#");
    bool ismap = false;
};
TagWrite writeImg(const ImgFields &f, const QString &selection);

struct FontFields
{
    QString color;
    QString face;
    QString size;
};
QStringList fontSizes();
// The preview's point size for an entry of the size list.
int fontPreviewPoints(const QString &size);
// cmdFo: the face text after adding a font at the caret; the new caret through *caret.
QString addFontFace(const QString &face, int caret, const QString &font, int *newCaret);
TagWrite writeFont(const FontFields &f, const QString &selection);

struct HrFields
{
    QString align;
    QString color;
    QString size;
    QString width;
    bool noshade = false;
};
// Offset in twips of the preview's shade line below the main line for a size from 1 to 15;
// 0 for anything else (the lines are then one pixel wide and do not move).
int hrShadeOffset(const QString &size);
TagWrite writeHr(const HrFields &f, const QString &selection);

struct OlFields
{
    QString type;
    QString start;
    bool compact = false;
};
TagWrite writeOl(const OlFields &f, const QString &selection);

struct UlFields
{
    QString type;
    bool compact = false;
};
TagWrite writeUl(const UlFields &f, const QString &selection);
