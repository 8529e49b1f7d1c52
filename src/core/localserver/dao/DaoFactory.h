#pragma once

#include "core/localserver/dao/Daos.h"

namespace mirel::localserver::DaoFactory {

/// The accessor of a journal key's table. Throws for a table that has none.
const IDao& getDao(std::string_view key);

} // namespace mirel::localserver::DaoFactory
