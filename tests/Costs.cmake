# Each test's time in seconds on 15 cores, rounded, written by scripts/test-costs from a run of ./check.
# ctest starts the tests highest first where it has no times of an earlier run, as on a fresh checkout,
# so the phase ends with the shortest and no core waits long for the last; a test not named costs nothing.
mirel_test_costs(scenario-monkey-chained:25 scenario-story:25 scenario-story-1920x1080:25
                 scenario-story-960x640:25 quest-1:17 painting-1:16 quest-2:14 scenario-monkey:14
                 scenario-phone-story-android:14 scenario-phone-story-ios:14 scenario-tutorial:14 ui-4:14
                 painting-2:13 scenario-isoview:13 scenario-monkey-story:12 scenario-epilogue:10
                 scenario-hidden-objects-fullscreen:10 scenario-store-restart:10 scenario-blitz:9 shell-2:9
                 social-2:9 hud-3:8 iso-1:8 social-1:8 social-4:8 hud-4:7 market-3:7 scenario-crafting:7
                 scenario-news:7 shell-1:7 gpurenderer:6 hud-1:6 hud-2:6 iso-2:6 legacy:6 localserver-3:6
                 scenario-hidden-objects:6 scenario-orders:6 scenario-quests:6 scenario-rearranging:6
                 scenario-social-window:6 scenario-toons:6 shell-3:6 social-3:6 display:5 hud-5:5 hud-7:5
                 market-1:5 market-4:5 minigame-4:5 scenario-ads-android:5 scenario-hidden-objects-guided:5
                 scenario-market:5 scenario-placing-strip:5 scenario-village-life:5 scenario-wishing-well:5
                 building-1:4 building-2:4 building-3:4 hud-6:4 iso-3:4 localserver-1:4 market-2:4
                 minigame-1:4 minigame-2:4 pvp:4 scenario-clock-moved:4 scenario-collection:4
                 scenario-hidden-objects-friends:4 scenario-hud-conversation:4 scenario-late-german:4
                 scenario-quest-links:4 scenario-slow-analytics:4 scenario-social-gift:4
                 scenario-store-android:4 scenario-store-ios:4 scenario-timed-quest-unseen:4 sound:4 ui-5:4
                 village-1:4 village-2:4 game-1:3 game-2:3 game-3:3 game-4:3 hud-8:3 iso-4:3 iso-5:3
                 minigame-3:3 scenario-ads-ios:3 scenario-boosting:3 scenario-console:3
                 scenario-crafting-busy:3 scenario-enter-name:3 scenario-errands:3 scenario-exploring:3
                 scenario-friend-bar:3 scenario-friend-bar-960x640:3 scenario-hud-level-up:3
                 scenario-hud-notices:3 scenario-notifications-android:3 scenario-notifications-ios:3
                 scenario-offline-buildings:3 scenario-sale:3 scenario-settings:3 scenario-small-talk:3
                 scenario-staffing:3 scenario-stats:3 scenario-store-german:3 scenario-travel-map:3
                 scenario-tutorial-large-window:3 scenario-tutorial-placing:3 scenario-village-travel:3
                 stats:3 ui-2:3 ui-3:3 village-3:3 village-4:3 cutscene:2 engine:2 iso-6:2 iso-8:2 platform:2
                 scenario-chores:2 scenario-damaged-interface:2 scenario-german:2 scenario-hud-collect:2
                 scenario-hud-collection:2 scenario-hud-location-energy:2 scenario-hud-not-enough:2
                 scenario-hud-not-enough-frames:2 scenario-hud-reward-selection:2 scenario-hud-tour:2
                 scenario-inventory-empty:2 scenario-leaving:2 scenario-level-ups:2 scenario-missing-movies:2
                 scenario-placing-drops:2 scenario-placing-in-sight:2 scenario-pvp:2
                 scenario-quest-slot-step:2 scenario-quest-travel-step:2 scenario-social-names:2
                 scenario-staffing-ios:2 scenario-staffing-refused:2 scenario-start-up:2
                 scenario-start-up-android:2 scenario-start-up-ios:2 scenario-tutorial-ripe:2
                 scenario-ui-lists:2 toons:2 ui-1:2 bake:1 iso-7:1 loading:1 localserver-2:1 nativebridge:1
                 scenario-exploring-busy:1 scenario-host-page:1 scenario-login-retry:1)
