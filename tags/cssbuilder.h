#pragma once

#include "tags/tagwrite.h"

// The CSS style builder: declarations from the seven property tabs, the rule, and its
// three ways into a style sheet or the document.

struct CssBackground
{
    QString color;
    QString imagePrefix;
    QString image;
    QString position;
    QString repeat;
    bool fixed = false;
};

struct CssBorder
{
    QString part;  // cboBorder: "", "-bottom", "-color", ...
    QString value; // txtBorder1
    QString colorSide;
    QString color;
    QString styleSide;
    QString style;
    QString widthSide;
    QString width;
    QString widthUnit;
};

struct CssFont
{
    QString color;
    QString family;
    QString sizeKeyword; // cboFsize
    QString size;        // txtFsize
    QString sizeUnit;
    QString style;
    QString variant;
    QString weight;
};

struct CssList
{
    QString style;
    QString imagePrefix;
    QString image;
    QString position;
    QString type;
};

struct CssSpace
{
    QString marginSide;
    QString margin;
    QString marginUnit;
    bool marginAuto = false;
    QString paddingSide;
    QString padding;
    QString paddingUnit;
    bool paddingAuto = false;
};

struct CssText
{
    QString letterSpacing, letterSpacingUnit;
    QString lineHeight, lineHeightUnit;
    QString align;
    QString decoration;
    QString indent, indentUnit;
    QString transform;
    QString verticalAlign;
    QString wordSpacing, wordSpacingUnit;
};

struct CssOther
{
    QString location; // "bottom:", "left:", ...
    QString locationValue, locationUnit;
    QString display;
    QString floatValue;
    QString height, heightUnit;
    QString overflow;
    QString position;
    QString visibility;
    QString width, widthUnit;
    QString zIndex;
};

struct CssRule
{
    QString selector;
    QString cssClass;
    QString pseudo;
    QString declarations; // txtCss
};

namespace Css {

QStringList units();       // "", "cm", ... "%"
QStringList borderUnits(); // the same without "%"
QStringList sides();       // "", "-bottom", "-left", "-right", "-top"
QStringList pseudoClasses();

// One declaration's end: "!important" when asked, "; " and CR LF (iCssEnd).
QString end(bool important);

// What each tab's OK button appends at the caret of the declarations box.
QString declarations(const CssBackground &f, bool important);
QString declarations(const CssBorder &f, bool important);
QString declarations(const CssFont &f, bool important);
QString declarations(const CssList &f, bool important);
QString declarations(const CssSpace &f, bool important);
QString declarations(const CssText &f, bool important);
QString declarations(const CssOther &f, bool important);

// The selector a pseudo-class sets ("a", "@page ", "p" or nothing).
QString selectorFor(const QString &pseudo);

// "Do souboru": the rule as it goes into the style sheet.
QString ruleForFile(const CssRule &rule);
// "Třída stylu": the rule as it goes into the document's STYLE block.
QString ruleForClass(const CssRule &rule);
// "Přímý styl": the STYLE attribute.
QString styleAttribute(const QString &declarations);

// "Třída stylu" into a document: the CLASS attribute in place of the selection, then the
// rule before "--></STYLE>", or in a new STYLE block before "</HEAD>", or nowhere.
void writeClass(TagTarget &target, const CssRule &rule);

} // namespace Css
