// Keeps the game library non-empty while subsystems land.
namespace coinstack {
const char* GameName() { return "coinstack"; }
}  // namespace coinstack
