# Each test's time in seconds on 15 cores, rounded, written by scripts/test-costs from a run of ./check.
# ctest starts the tests highest first where it has no times of an earlier run, as on a fresh checkout,
# so the phase ends with the shortest and no core waits long for the last; a test not named costs nothing.
mirel_test_costs(painting-3:24 desktop-1:20 desktop-2:20 desktop-3:20 desktop-4:20 desktop-5:20
                 painting-2:19 scenario-monkey-chained:19 scenario-story:18
                 scenario-story-1920x1080:18 scenario-story-960x640:18 painting-1:16 ui-2:16 market-2:14 quest-2:14
                 shell-1:14 minigame-2:13 quest-1:13 shell-2:13 minigame-1:12 shell-3:12 scenario-isoview:11
                 scenario-monkey:11 scenario-tutorial:11 legacy:10 market-3:10 minigame-3:10
                 scenario-phone-story-android:10 scenario-phone-story-ios:10 market-1:9 scenario-blitz:9
                 scenario-epilogue:9 scenario-monkey-story:9 ui-4:9 market-4:8
                 scenario-hidden-objects-fullscreen:8 scenario-store-restart:8 social-2:8 gpurenderer:7
                 scenario-crafting:7 scenario-tutorial-bake-while-placing:2 scenario-seeded-tutorial-shade:7
                 display:6 hud-3:6 iso-1:6 scenario-monkey-race:6 scenario-news:6 scenario-tutorial-offline:6
                 social-1:6 social-4:6 hud-4:5 hud-5:5 hud-6:5 scenario-ads-ios:5 scenario-boosting:5
                 scenario-console:5 scenario-crafting-busy:5 scenario-enter-name:5 scenario-errands:5
                 scenario-exploring:5 scenario-friend-bar:5 scenario-hidden-objects:5 scenario-hud-level-up:5
                 scenario-rearranging:5 scenario-sale-treasury:5 scenario-social-gift:5
                 scenario-social-thanks:5 scenario-wishing-well:5 ui-3:5 building-2:4 building-3:4 hud-7:4
                 hud-8:4 iso-5:4 localserver-3:4 minigame-4:4 pvp:4 scenario-ads-android:4
                 scenario-collection:4 scenario-curio-price:4 scenario-hidden-objects-guided:4
                 scenario-hidden-objects-start-lost:4 scenario-hud-notices:4 scenario-login-retry:4
                 scenario-market:4 scenario-notifications-android:4 scenario-notifications-ios:4
                 scenario-orders:4 scenario-page-offer-scene:4 scenario-placing-strip:4 scenario-quests:4
                 scenario-social-names:4 scenario-social-window:4 scenario-staffing-ios:4 scenario-toons:4
                 scenario-travel-window:4 scenario-village-life:4 social-3:4 toons:4 building-1:3
                 game-2:3 game-3:3 hud-1:3 hud-2:3 iso-2:3 iso-3:3 iso-4:3 localserver-1:3 platform:3
                 scenario-blitz-german:3 scenario-clock-moved:3 scenario-curio-after-leaving:3
                 scenario-curio-quest:3 scenario-curio-shortfall:3 scenario-friend-bar-960x640:3
                 scenario-hidden-objects-friends:3 scenario-hidden-objects-leave:3
                 scenario-hidden-objects-restart:3 scenario-hud-conversation:3 scenario-markers:3
                 scenario-monkey-phone-screens:3
                 scenario-offline-buildings:3 scenario-placing-holds-windows:3 scenario-quest-links:3
                 scenario-sale:3 scenario-sale-not-enough:3 scenario-settings:3 scenario-small-talk:3
                 scenario-staffing:3 scenario-staffing-after-use:3 scenario-stats:3 scenario-store-android:3
                 scenario-store-ios:3 scenario-timed-quest-unseen:3 scenario-toons-travel:3
                 scenario-travel-map:3 scenario-tutorial-ripe:3 sound:3 standin:3 ui-5:3 village-1:3
                 village-2:3 village-3:3 bake:2 engine:2 game-1:2 game-4:2 iso-6:2 iso-7:2 iso-8:2 loading:2
                 scenario-chores:2 scenario-curio-book-change-on-the-map:2 scenario-curio-map-waiting:2
                 scenario-curio-new-quest-on-map:2 scenario-curio-over-a-mode:2 scenario-curio-show-me:2
                 scenario-curio-show-me-in-play:2 scenario-exploring-busy:2
                 scenario-hidden-objects-guided-book-change:2 scenario-hidden-objects-guided-pointer:2
                 scenario-hidden-objects-result-small:2 scenario-host-page:2 scenario-hud-collect:2
                 scenario-hud-not-enough:2 scenario-hud-tour:2 scenario-late-german:2 scenario-level-ups:2
                 scenario-lists-wheel:2 scenario-orders-offline:2 scenario-placing-in-sight:2 scenario-pvp:2
                 scenario-quest-slot-step:2 scenario-quest-timed-done:2 scenario-quest-travel-step:2
                 scenario-sale-store-android:2 scenario-slow-analytics:2 scenario-social-newcomer:2
                 scenario-staffing-refused:2 scenario-start-up:2 scenario-start-up-android:2
                 scenario-start-up-ios:2 scenario-store-german:2 scenario-tutorial-large-window:2
                 scenario-tutorial-late-drops:2 scenario-tutorial-placing:2 scenario-tutorial-travel-waiting:2
                 scenario-ui-lists:2 scenario-village-travel:2 stats:2 ui-1:2 village-4:2 base:1 cutscene:1
                 extensions:1 foundation:1 include-rule:1 localserver-2:1 localserver-game:1 nativebridge:1
                 scenario-damaged-interface:1 scenario-german:1 scenario-hud-collection:1
                 scenario-hud-location-energy:1 scenario-hud-not-enough-frames:1
                 scenario-hud-reward-selection:1 scenario-inventory-empty:1 scenario-leaving:1
                 scenario-missing-movies:1 scenario-phone-login-retry-android:1
                 scenario-phone-login-retry-ios:1 scenario-placing-drops:1 scenario-quest-find-again:1
                 services:1)
