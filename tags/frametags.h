/*
 * Holds the field structs of the frame dialogs, each followed by the writer that turns it into
 * HTML.
 */
#pragma once

#include "tags/tagwrite.h"

// The frame dialogs: FRAMESET, FRAME, IFRAME.

struct FramesetFields
{
    // writeFrameset writes nothing when both cols and rows are empty.
    QString cols;
    QString rows;
    QString border;
    QString bordercolor;
};
TagWrite writeFrameset(const FramesetFields &f, const QString &selection);

struct FrameFields
{
    // Joined with address to form SRC, which writeFrame writes even when both are empty.
    QString prefix;
    QString address;
    QString name;
    QString frameborder;
    QString marginheight;
    QString marginwidth;
    QString scrolling;
    bool noresize = false;
};
TagWrite writeFrame(const FrameFields &f, const QString &selection);

struct IframeFields
{
    QString prefix;
    QString address;
    QString align;
    QString frameborder;
    QString height;
    QString width;
    QString marginheight;
    QString marginwidth;
    QString name;
    QString scrolling;
};
TagWrite writeIframe(const IframeFields &f, const QString &selection);
