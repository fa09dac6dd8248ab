/*
 * Hands the message to std::runtime_error, so what() returns it.
 */
#include "game/persistence/crypto_help_exception.h"

namespace bassline {

CryptoHelpException::CryptoHelpException(const std::string& message) : std::runtime_error(message) {}

}  // namespace bassline
