// Placeholder so the platform library exists from the start.
namespace platform {
int Version() { return 1; }
}
