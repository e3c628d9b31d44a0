#include "platform/services.h"

#include <QtGlobal>

namespace {
Services *g_services = nullptr;
}

Services &Services::instance()
{
    Q_ASSERT_X(g_services, "Services::instance", "no services installed");
    return *g_services;
}

void Services::install(Services *services)
{
    g_services = services;
}
