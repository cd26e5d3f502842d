// A game session on the real scenes, started in the given scene.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/play/session.h"

namespace e2e_support {

// Null, with the failure recorded, when the game cannot start.
inline std::unique_ptr<app::GameSession> StartedSession(int scene = 0) {
    app::SessionOptions options;
    options.startScene = scene;
    auto session = std::make_unique<app::GameSession>(options);
    std::string error;
    if (session->Start(error)) return session;
    ADD_FAILURE() << "the game does not start: " << error;
    return nullptr;
}

}  // namespace e2e_support
