#include "game/vitals/health_system.h"

#include <algorithm>

HealthChangedEvent::Token HealthChangedEvent::Subscribe(Handler handler) {
    m_handlers.emplace_back(m_next, std::move(handler));
    return m_next++;
}

void HealthChangedEvent::Unsubscribe(Token token) {
    std::erase_if(m_handlers, [token](const auto& h) { return h.first == token; });
}

void HealthChangedEvent::Raise(HealthSystem& sender) const {
    // A handler may unsubscribe while it runs: walk a copy.
    const auto handlers = m_handlers;
    const EmptyEventArgs args;
    for (const auto& h : handlers) h.second(sender, args);
}

void HealthSystem::Damage(int DamageAmount) {
    health -= DamageAmount;
    if (health < 0) health = 0;
    if (OnhealthChaned.HasSubscribers()) OnhealthChaned.Raise(*this);
}
