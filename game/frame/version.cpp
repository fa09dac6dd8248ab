/*
 * Hands out the build's version as a string literal, so callers must not free it.
 */
namespace bassline {
const char* GameBuildVersion() { return "1.6"; }
}
