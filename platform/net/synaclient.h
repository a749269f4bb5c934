#pragma once
// TSynaClient: what every protocol client of the socket layer holds: the
// server to talk to, the local address to bind, the receive timeout and the
// login. Texts are 8-bit strings.

#include "platform/rtl/object.h"

#include <string>

namespace net {

class TSynaClient : public rtl::TObject {
    KS_RTL_CLASS(TSynaClient, "TSynaClient", rtl::TObject)
public:
    std::string TargetHost;
    std::string TargetPort;
    std::string IPInterface = "0.0.0.0"; // local address to bind (any)
    int Timeout = 5000;                  // milliseconds for each receive
    std::string UserName;
    std::string Password;
};

} // namespace net
