#pragma once

#include <QObject>

namespace zov {

// The login status that the whole user interface follows (zov::auth::status).
class AuthStatus : public QObject
{
    Q_OBJECT

public:
    enum Enum {
        None = 0,              // a login starts; also the initial value
        Success = 1,           // the event feed is connected
        CredentialsError = 2,  // user name or password refused
        TokenExpiredError = 3, // never set; kept so the values stay stable
        RefreshTokenError = 4, // the refresh token was refused: the password is needed again
        SamlAliasNotFound = 5, // single sign-on knows no account for the address
        TFACodeError = 6,      // the two-factor code was refused
        UnknownError = 7,      // a login or refresh reply reported an error
        ConnectionError = 8,   // the service could not be reached or did not answer in time
    };
    Q_ENUM(Enum)
};

} // namespace zov
