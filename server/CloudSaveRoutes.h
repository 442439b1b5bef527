#pragma once

#include <httplib.h>

#include "server/BasicAuth.h"
#include "server/Storage.h"

namespace server {

// POST /getData and POST /saveData, the game's cloud save. Both need the
// configured credentials (401 otherwise, before the body is looked at) and a
// strictly valid body (400 with the reason otherwise, nothing stored).
// - /getData answers {} for a player never saved, else the saved progress.
// - /saveData stores the record and answers {}; a record older than the
//   stored one is kept out and answered 409.
// Storage failures answer 500. `storage` and `auth` must outlive the server.
void addCloudSaveRoutes(httplib::Server& routes, Storage& storage, const BasicAuth& auth);

}  // namespace server
