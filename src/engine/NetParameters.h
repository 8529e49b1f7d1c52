#pragma once

#include "foundation/NetParameter.h"

namespace mirel::platform {
struct XmlNode;
}

namespace mirel::engine {

/// The engine's start parameters. None has a value until it is set.
struct NetParameters {
    using Parameter = shell::NetParameter;

    /// Missing or empty attributes leave their parameter as it is.
    void readConfigXml(const platform::XmlNode& config);
    void fillDefaults();

    Parameter BASE_PATH{"BASE_PATH"};
    Parameter USERID{"USERID", Parameter::Type::NUMBER};
    Parameter SESSION{"SESSION"};
    Parameter PUBLICKEY{"PUBLICKEY"};
    Parameter SNSAUTHNETWORK{"SNSAUTHNETWORK"};
    Parameter SNSAUTHCREDENTIALS{"SNSAUTHCREDENTIALS"};
    Parameter RWTSESSION{"RWTSESSION"};
    /// Places load without a loading screen.
    Parameter NOLOADING{"NOLOADING", Parameter::Type::BOOLEAN};
    Parameter MOVIE_WIDTH{"MOVIE_WIDTH", Parameter::Type::NUMBER};
    Parameter MOVIE_HEIGHT{"MOVIE_HEIGHT", Parameter::Type::NUMBER};
    Parameter BICODE{"BICODE"};
    Parameter BINETWORK{"BINETWORK"};
    Parameter BIVIEWNETWORK{"BIVIEWNETWORK"};
    Parameter EXTERNALID{"EXTERNALID", Parameter::Type::NUMBER};
    /// The addresses of the loading screen's movie, for the first load and for later ones.
    Parameter MOVIE_LOADER{"MOVIE_LOADER"};
    Parameter MOVIE_LOADER_SHORT{"MOVIE_LOADER_SHORT"};
    /// The name of the symbol that the loading screen shows in place of those movies. Access by key reaches
    /// this parameter and not the one above.
    Parameter MOVIE_SPRITE_CLASS{"MOVIE_LOADER_SHORT"};
    Parameter MOVIE_ERRORS{"MOVIE_ERRORS"};
};

} // namespace mirel::engine
