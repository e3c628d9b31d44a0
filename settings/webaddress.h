#pragma once

#include <QString>

// The maker's contact values, in one place until a real site exists.
namespace WebAddress {
inline QString site() { return QStringLiteral("https://lantora-web.example/"); }
inline QString mailbox() { return QStringLiteral("info@lantora-web.example"); }
} // namespace WebAddress
