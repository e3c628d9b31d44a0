#pragma once

#include "tags/tagwrite.h"

// The form dialogs: FORM and SELECT.

struct FormFields
{
    QString prefix;
    QString address;
    QString enctype;
    bool post = false; // obMethod(1); obMethod(0) "get" otherwise
    QString name;
    QString target;
};
TagWrite writeForm(const FormFields &f, const QString &selection);

struct SelectFields
{
    QString name;
    QString size;
    bool multiple = false;
};
TagWrite writeSelect(const SelectFields &f, const QString &selection);
