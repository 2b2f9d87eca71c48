#include "services/store.h"

#include "host/run_loop.h"

namespace {

StoreEventSink g_sink = nullptr;
// Raised events wait for the next turn of the loop; a reset drops those still on their way.
int g_generation = 0;

void raiseLater(int code, int value = 0) {
    const int generation = g_generation;
    host::RunLoop::main().post([generation, code, value] {
        if (generation == g_generation && g_sink) g_sink(code, value);
    });
}

}  // namespace

void Store_SetEventSink(StoreEventSink sink) {
    g_sink = sink;
}

void Store_AppInitialize() {}

void Store_AppFinalize() {
    Store_End();
}

void Store_Start() {
    raiseLater(kStoreWaitingForProducts);
    raiseLater(kStoreRequestFailed);
}

void Store_End(int) {}

void Store_Buy(int product) {
    if (product < 0 || product >= kStoreProductCount) return;
    raiseLater(kStorePurchaseFailed);
}

int Store_GetConnected() {
    return 0;
}

std::string Store_GetInfo(int, int) {
    return {};
}

void GotoTipsBoard() {}

void Store_Reset() {
    g_sink = nullptr;
    ++g_generation;
}
