/*
 * GenerateEffect serves from the pool of the wanted type and falls back on CreateEffect. A new
 * effect belongs to no pool until its first ReturnEffect, so a pool grows only as effects come
 * back.
 */
#include "shooting/EffectManager.h"

#include "platform/scene/template.h"

namespace longshot {
namespace {

const char* TemplateName(longshot::EffectType type) {
    switch (type) {
        case EffectType::BulletHitGround:
            return "BulletHitGround";
        case EffectType::OnHit:
            return "OnHit";
    }
    return "";
}

}  // namespace

Effect* EffectManager::GenerateEffect(longshot::EffectType effectType) {
    auto it = effectDictionary.find(effectType);
    if (it != effectDictionary.end()) {
        // An idle effect may have been destroyed with an object it was left on: pass over those.
        std::erase_if(it->second, [](const auto& e) { return !e; });
    }
    // The sweep above may have emptied the pool, so emptiness is tested after it.
    if (it == effectDictionary.end() || it->second.empty()) {
        return CreateEffect(effectType);
    }
    platform::SceneObject* effect = it->second.front().get();
    it->second.erase(it->second.begin());
    return effect->GetComponent<Effect>();
}

Effect* EffectManager::CreateEffect(longshot::EffectType effectType) {
    // The type's name completes the path: OnHit gives "Prefabs/Effect/OnHit".
    const std::string path = std::string("Prefabs/Effect/") + TemplateName(effectType);
    platform::SceneObject* made = platform::Instantiate(path, &sceneObject());
    Effect* effect = made != nullptr ? made->GetComponent<Effect>() : nullptr;
    if (effect == nullptr) {
        platform::log::Error("The effect template '{}' has no Effect: the strike shows nothing", path);
        // An object made without an Effect could not be returned to a pool, so it is destroyed
        // here.
        if (made != nullptr) {
            platform::DestroyImmediate(made);
        }
    }
    return effect;
}

void EffectManager::ReturnEffect(longshot::EffectType effectType, platform::SceneObject* effect) {
    // The first return of a type creates its pool here; GenerateEffect looks with find and adds no
    // entry.
    effectDictionary[effectType].emplace_back(effect);
    effect->SetActive(false);
    effect->SetParent(&sceneObject(), true);
}

}  // namespace longshot
