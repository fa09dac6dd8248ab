#pragma once

#include <stdexcept>
#include <string>

namespace bassline {

// A save container that failed its own checks: "File destroyed" or "File size mismatch".
class CryptoHelpException : public std::runtime_error {
public:
    explicit CryptoHelpException(const std::string& message);
};

}  // namespace bassline
