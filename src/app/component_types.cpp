/*
 * Enters the component classes of the platform and of the game into one registry, each under a
 * text name. GameApp::Boot and the fuzz targets' EnsureGameRun both call it before they build any
 * template. A new component needs its header included above and a line in the matching group
 * below.
 */
#include "app/game_app.h"
#include "core/GameManager.h"
#include "core/SettingsManager.h"
#include "core/SoundManager.h"
#include "data/CSVReader.h"
#include "data/DataManager.h"
#include "data/UserDataManager.h"
#include "monetisation/AdManager.h"
#include "monetisation/AdMediator.h"
#include "monetisation/BannerOnScreens.h"
#include "monetisation/EventReporter.h"
#include "monetisation/NRBannerAds.h"
#include "platform/anim/animation.h"
#include "platform/anim/animator.h"
#include "platform/media/video_player.h"
#include "platform/nav/nav_mesh_agent.h"
#include "platform/nav/nav_mesh_surface.h"
#include "platform/physics/collider.h"
#include "platform/physics/joint.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/camera.h"
#include "platform/render/lighting.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/particle_system.h"
#include "platform/render/skinned_mesh_renderer.h"
#include "platform/scene/template.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/event_system.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"
#include "shooting/Bullet.h"
#include "shooting/BulletManager.h"
#include "shooting/CameraFollow.h"
#include "shooting/CameraMove.h"
#include "shooting/Effect.h"
#include "shooting/EffectManager.h"
#include "shooting/InputManager.h"
#include "shooting/PlayerController.h"
#include "stage/AnimationEventCallback.h"
#include "stage/ItemManager.h"
#include "stage/NPCController.h"
#include "stage/NPCManager.h"
#include "stage/RagdollController.h"
#include "stage/Scenario_EnterShop.h"
#include "stage/Scenario_LineOfPeople.h"
#include "stage/StageController.h"
#include "stage/WalkDestination.h"
#include "ui/InitLoadingLocalize.h"
#include "ui/OpenSettingsButton.h"
#include "ui/PauseMenu.h"
#include "ui/ScopeView.h"
#include "ui/TweenPosition.h"
#include "ui/TweenRotation.h"
#include "ui/TweenScale.h"
#include "ui/UIManager.h"
#include "ui/UIStep_InGame.h"
#include "ui/UIStep_Lobby.h"
#include "ui/UIStep_Result.h"
#include "ui/UI_PointerEventHandler.h"
#include "ui/UI_TweenAlpha.h"

namespace longshot {

// Boot calls this before it creates the runtime, while EnsureGameRun calls it afterwards, so
// nothing in here may depend on a current runtime.
void RegisterComponentTypes() {
    // The class and the text are separate arguments: the compiler checks the class, but a misspelt
    // text still compiles and registers the class under the wrong name. The names carry no
    // namespace, so platform and game classes share one flat set, and a new name must differ from
    // all the others in this function.
    auto& registry = platform::ComponentRegistry::Get();
    // Interface toolkit and animation
    registry.Add<platform::ui::Canvas>("Canvas");
    registry.Add<platform::ui::RectTransform>("RectTransform");
    // Graphic has an entry of its own beside Image and Text, so the plain name can be looked up
    // too.
    registry.Add<platform::ui::Graphic>("Graphic");
    registry.Add<platform::ui::Image>("Image");
    registry.Add<platform::ui::Text>("Text");
    registry.Add<platform::ui::Button>("Button");
    registry.Add<platform::ui::Slider>("Slider");
    registry.Add<platform::ui::EventSystem>("EventSystem");
    registry.Add<platform::anim::Animator>("Animator");
    // Animator and Animation are different classes whose names differ only at the end, so take
    // care to pair each text with its own class.
    registry.Add<platform::anim::Animation>("Animation");
    // Interface widgets and tweens
    registry.Add<UI_PointerEventHandler>("UI_PointerEventHandler");
    registry.Add<UI_TweenAlpha>("UI_TweenAlpha");
    registry.Add<TweenPosition>("TweenPosition");
    registry.Add<TweenRotation>("TweenRotation");
    registry.Add<TweenScale>("TweenScale");
    registry.Add<InitLoadingLocalize>("InitLoadingLocalize");
    registry.Add<OpenSettingsButton>("OpenSettingsButton");
    registry.Add<ScopeView>("ScopeView");
    // Game flow, screens, stages and monetisation
    registry.Add<GameManager>("GameManager");
    registry.Add<SoundManager>("SoundManager");
    registry.Add<SettingsManager>("SettingsManager");
    registry.Add<SettingsScreen>("SettingsScreen");
    registry.Add<UIManager>("UIManager");
    // The plain UIStep is registered as well as the UIStep_ classes, each under its full name.
    // Registering one does not cover the others, so a further screen class needs its own line.
    registry.Add<UIStep>("UIStep");
    registry.Add<UIStep_Loading>("UIStep_Loading");
    registry.Add<UIStep_ActionCamera>("UIStep_ActionCamera");
    registry.Add<UIStep_InGame>("UIStep_InGame");
    registry.Add<UIStep_Lobby>("UIStep_Lobby");
    registry.Add<UIStep_Result>("UIStep_Result");
    registry.Add<PauseMenu>("PauseMenu");
    registry.Add<StageController>("StageController");
    registry.Add<WalkDestination>("WalkDestination");
    registry.Add<InputManager>("InputManager");
    registry.Add<BulletManager>("BulletManager");
    registry.Add<Bullet>("Bullet");
    registry.Add<EffectManager>("EffectManager");
    registry.Add<Effect>("Effect");
    registry.Add<CameraFollow>("CameraFollow");
    registry.Add<CameraMove>("CameraMove");
    registry.Add<PlayerController>("PlayerController");
    registry.Add<NPCController>("NPCController");
    registry.Add<AnimationEventCallback>("AnimationEventCallback");
    registry.Add<RagdollController>("RagdollController");
    registry.Add<NPCManager>("NPCManager");
    registry.Add<ItemManager>("ItemManager");
    registry.Add<Scenario_EnterShop>("Scenario_EnterShop");
    registry.Add<Scenario_LineOfPeople>("Scenario_LineOfPeople");
    registry.Add<EventReporter>("EventReporter");
    registry.Add<AdManager>("AdManager");
    registry.Add<AdMediator>("AdMediator");
    registry.Add<NRBannerAds>("NRBannerAds");
    registry.Add<BannerOnScreens>("BannerOnScreens");
    // This is a platform class in the middle of the game's own, hence the full qualification; the
    // unqualified names around it resolve inside longshot.
    registry.Add<platform::media::VideoPlayer>("VideoPlayer");
    // Data and saved progress
    registry.Add<CSVReader>("CSVReader");
    registry.Add<DataManager>("DataManager");
    registry.Add<UserDataManager>("UserDataManager");
    // Cameras, renderers and lights
    registry.Add<platform::render::Camera>("Camera");
    registry.Add<platform::render::MeshRenderer>("MeshRenderer");
    registry.Add<platform::render::SkinnedMeshRenderer>("SkinnedMeshRenderer");
    registry.Add<platform::render::Light>("Light");
    registry.Add<platform::render::RenderSettings>("RenderSettings");
    registry.Add<platform::render::ParticleSystem>("ParticleSystem");
    // Physics and navigation
    registry.Add<platform::Rigidbody>("Rigidbody");
    // The physics and navigation classes sit directly in platform, unlike the render, ui, anim and
    // media classes. The registered text hides that difference, as it holds the class name alone.
    registry.Add<platform::BoxCollider>("BoxCollider");
    registry.Add<platform::SphereCollider>("SphereCollider");
    registry.Add<platform::CapsuleCollider>("CapsuleCollider");
    registry.Add<platform::HingeJoint>("HingeJoint");
    registry.Add<platform::ConeTwistJoint>("ConeTwistJoint");
    registry.Add<platform::NavMeshSurface>("NavMeshSurface");
    registry.Add<platform::NavMeshAgent>("NavMeshAgent");
}

}  // namespace longshot
