// The browser host's pluggable protocol. The host's site answers
// IInternetProtocol: Start lets the request's HTTP negotiation give its
// headers, then hands the request to the system's own protocol. The internet
// session reaches the site through a class factory that the host registers
// for "http" and "https" while it is loaded, and unregisters when it goes.
#pragma once

#include <windows.h>
#include <urlmon.h>

#include <string>
#include <vector>

#include "framework/Handles.h"

namespace ad::browser {

class TBhSite;

// The class under which the protocol is registered with the session.
extern const CLSID CLSID_BhProtocol;

// The schemes the protocol is registered for.
const std::vector<std::wstring>& BhProtocolSchemes();

// Hands out the site's interfaces (IInternetProtocol) to the session.
ComPtr<IClassFactory> MakeBhProtocolFactory(TBhSite* site);

// The protocol registered with the process's internet session for every
// scheme of BhProtocolSchemes, for the lifetime of this object.
class TBhProtocolRegistration {
public:
    explicit TBhProtocolRegistration(TBhSite* site);
    ~TBhProtocolRegistration();
    TBhProtocolRegistration(const TBhProtocolRegistration&) = delete;
    TBhProtocolRegistration& operator=(const TBhProtocolRegistration&) = delete;

    IClassFactory* Factory() const { return factory_.Get(); }
    // The schemes the session took (none when it could not be had).
    const std::vector<std::wstring>& Registered() const { return registered_; }

private:
    ComPtr<IInternetSession> session_;
    ComPtr<IClassFactory> factory_;
    std::vector<std::wstring> registered_;
};

}  // namespace ad::browser
