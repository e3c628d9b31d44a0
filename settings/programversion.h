#pragma once

#include <QString>

namespace ProgramVersion {
// "major.minor.patch" as the build was made, shown in the about window and mail subjects.
QString text();
} // namespace ProgramVersion
