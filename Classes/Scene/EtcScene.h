/*
 * Declares a menu screen whose buttons are tied to methods by name when its layout is loaded. The
 * strings compared in the resolvers are the link between a button and its method, so a renamed
 * handler must change there too.
 */
#pragma once

#include <cstdint>
#include <string>

#include "Scene/BaseScene.h"

namespace scene {

/// \brief The other menu: help, credits and news pages, presents and the interstitial ad.
class EtcScene : public BaseScene {
public:
    static constexpr const char* kLayoutPath = "kivo/alchemy/scene/Etc";
    static constexpr const char* kSubMenu = "parts/SubMenuOther";
    // The three page paths are relative; webAddress puts the site's base in front of them.
    static constexpr const char* kHelpPath = "apps/alchemy/help/?is_app=1";
    static constexpr const char* kCreditPath = "apps/alchemy/credit/?is_app=1";
    static constexpr const char* kInfoPath = "apps/alchemy/info/?is_app=1";

    static EtcScene* create();
    const char* getKindName() const override { return "EtcScene"; }

    /// The web site's address of `path`.
    static std::string webAddress(const char* path);

    void onProfile();
    void onInfo();
    void onPresent();
    void onHelp();
    void onCredit();
    void onInvite();
    void onAd();

    platform::layout::MenuHandler onResolveMenuItemHandler(platform::Ref* target,
                                                           const std::string& name) override;
    platform::layout::ControlHandler onResolveControlHandler(platform::Ref* target, const std::string& name,
                                                             std::uint32_t events) override;

    void onEnter() override;
    void onExit() override;

protected:
    EtcScene() = default;

private:
    // `titleKey` is looked up in the system texts, so it is a text key and not the title itself.
    void openPage(const char* path, const char* titleKey);
};

}  // namespace scene
