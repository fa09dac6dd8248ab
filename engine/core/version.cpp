/*
 * Supplies the engine version as a string literal, valid throughout the run.
 */
namespace bassline {
const char* EngineVersion() { return "0.1"; }
}
