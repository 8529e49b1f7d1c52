#pragma once

#include <string>

namespace mirel::standin {

/// Makes a new key for the stand-in's owner and writes it to `file`, which only the user who runs the
/// stand-in may read or write (mode 0600), replacing the key of an earlier run. The key is the stand-in's all
/// the same when the file cannot be written: nobody else can present it then.
std::string makeOwnerKey(const std::string& file);

} // namespace mirel::standin
