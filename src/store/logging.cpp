#include "store/logging.h"

// Info and above unless the rules say otherwise (logging.h).
Q_LOGGING_CATEGORY(lcStore, "vorel.store", QtInfoMsg)
Q_LOGGING_CATEGORY(lcSettings, "vorel.settings", QtInfoMsg)
Q_LOGGING_CATEGORY(lcApp, "vorel.app", QtInfoMsg)
Q_LOGGING_CATEGORY(lcLibrary, "vorel.library", QtInfoMsg)
Q_LOGGING_CATEGORY(lcClients, "vorel.clients", QtInfoMsg)
Q_LOGGING_CATEGORY(lcWork, "vorel.work", QtInfoMsg)
Q_LOGGING_CATEGORY(lcDevices, "vorel.devices", QtInfoMsg)
Q_LOGGING_CATEGORY(lcDiscovery, "vorel.discovery", QtInfoMsg)
