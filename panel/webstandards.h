#pragma once

// The seven reference pages of the side panel, in tab order after the file browser.
struct WebStandard
{
    const char *caption;      // tab caption and the list's first column heading
    const char *frame;        // objectName of the page
    const char *tabStrip;     // "Standard" / "Šablony"
    const char *listView;
    const char *templateList;
    const char *dataFile;     // relative to the program folder
    const char *templateFolder;
    bool html;                // the HTML list has its own insertion rules
};

inline constexpr WebStandard kWebStandards[] = {
    {"HTML", "fHtml", "tsHtml", "lvHtml", "flbHtml", "data/HTML.TXT", "sablony/html", true},
    {"CSS", "fCss", "tsCss", "lvCss", "flbCss", "data/CSS.TXT", "sablony/css", false},
    {"JavaScript", "fJs", "tsJs", "lvJs", "flbJs", "data/JAVASCRIPT.TXT", "sablony/javascript", false},
    {"ASP", "fAsp", "tsAsp", "lvAsp", "flbAsp", "data/ASP.TXT", "sablony/asp", false},
    {"PHP", "fPhp", "tsPhp", "lvPhp", "flbPhp", "data/PHP.TXT", "sablony/php", false},
    {"VRML", "fVrml", "tsVrml", "lvVrml", "flbVrml", "data/VRML.TXT", "sablony/vrml", false},
    {"XML", "fXml", "tsXml", "lvXml", "flbXml", "data/XML.TXT", "sablony/xml", false},
};
