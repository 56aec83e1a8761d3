#include "store/logging.h"

Q_LOGGING_CATEGORY(lcStore, "vorel.store")
Q_LOGGING_CATEGORY(lcSettings, "vorel.settings")
Q_LOGGING_CATEGORY(lcApp, "vorel.app")
Q_LOGGING_CATEGORY(lcLibrary, "vorel.library")
Q_LOGGING_CATEGORY(lcClients, "vorel.clients")
Q_LOGGING_CATEGORY(lcWork, "vorel.work")
Q_LOGGING_CATEGORY(lcDevices, "vorel.devices")
Q_LOGGING_CATEGORY(lcDiscovery, "vorel.discovery")
