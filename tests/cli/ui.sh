#!/usr/bin/env bash
# The settings panels as a tester uses them, headless: the level field (a typed level
# reloads the game there; letters log "Format error" and keep the level typed
# before), the control sliders and their reset, the camera sliders and their reset
# with the free camera, the "Audio" and "Vibration" buttons and what the saved record
# holds after a restart, who sees which part (player and development builds), the
# game state while a panel is open, and the commands' bad input.
# Usage: ui.sh COINSTACK_BINARY SOURCE_DIR
source "$(dirname "$0")/../lib/checks.sh" "$@"
OPEN='click SettingsPanelButton\n'
export TMP  # the python checks read the saved record there
# saved DIR: the save file of DIR as JSON in $TMP/saved.json
saved() { "$BIN" save export --data-dir "$1" >"$TMP/saved.json" 2>/dev/null; }

# ---- the level field
run "$TMP/level" "${START}${OPEN}dump\ntype LevelNumberField 12\nclick SettingsPanelClose\nwait 2\ndump\n${OPEN}type LevelNumberField 5\ntype LevelNumberField x\ndump\nclick SettingsPanelClose\nwait 2\ndump\nquit\n" --development
pycheck "a typed level reloads the game there; letters log Format error and keep the level typed before" <<'EOF2'
want(len(dumps) == 4, "%d dumps" % len(dumps))
a, b, c, d = dumps
want(a["state"] == "SETTINGS" and a["settings"]["panel"] == "SettingsPanel", "open: %s %s" % (a["state"], a["settings"]["panel"]))
want(a["screens"] == [], "the playing screen is hidden while the panel is open: %s" % a["screens"])
want(b["level"] == 12 and b["settings"]["panel"] is None, "after 12: level %s, panel %s" % (b["level"], b["settings"]["panel"]))
want(not b["settings"]["ReloadTheScene"], "ReloadTheScene is cleared by the reload")
want(c["settings"]["ReloadTheScene"] and c["settings"]["StartingLevelFromSettingsPanel"] == 5, "typed 5x: %s" % c["settings"])
want(d["level"] == 5, "after 5x: level %s" % d["level"])
EOF2
if grep -q "Format error" "$TMP/err"; then ok "letters in the level field log Format error"; else fail "letters in the level field log Format error"; fi
saved "$TMP/level"
python3 -c "import json,sys; sys.exit(0 if json.load(open('$TMP/saved.json'))['LevelNumber'] == 5 else 1)" &&
  ok "the typed level is saved" || fail "the typed level is saved" "$(grep -o '"LevelNumber": [0-9-]*' "$TMP/saved.json")"

# Bad levels, with nothing typed before: a sign alone, letters; 0 and -3 are handled
# as the level manager handles level numbers (the first level).
for t in "-" "abc" "0" "-3"; do
  run "$TMP/bad-$t" "${START}${OPEN}type LevelNumberField $t\nclick SettingsPanelClose\nwait 2\nexpect level == 1\nexpect state == MAIN_MENU\nquit\n" --development
  if [ $? -eq 0 ]; then ok "level field '$t': the game reloads at a level that exists"; else fail "level field '$t'" "$(why)"; fi
done
# Typed a digit a frame, the eleventh digit is beyond an int: the ten before it stay.
run "$TMP/overflow" "${START}${OPEN}type LevelNumberField 99999999999\nclick SettingsPanelClose\nwait 2\nexpect level == 999999999\nquit\n" --development
if [ $? -eq 0 ]; then ok "a number beyond an int keeps the level typed before it"; else fail "a number beyond an int" "$(why)"; fi
run "$TMP/beyond" "${START}${OPEN}type LevelNumberField 4000\nclick SettingsPanelClose\nwait 2\nexpect level == 4000\nexpect levelResource != missing\nquit\n" --development
if [ $? -eq 0 ]; then ok "a level beyond the order loads a level of the order"; else fail "a level beyond the order" "$(why)"; fi

# ---- the control sliders
run "$TMP/control" "${START}set money 345\n${OPEN}click ControlSettingsButton\ndump\nslider JokerBuyPrice 420.7\nslider MinCoinMergeAmount 99\nslider CoinMoveSpeed 1.25\ndump\nclick ControlSettingsReset\ndump\nclick ControlSettingsClose\nclick SettingsPanelClose\ndump\nquit\n" --development
pycheck "control panel: present money shown, sliders clamp and write, the reset writes the defaults" <<'EOF2'
def sliders(d): return {s["name"]: s for s in d["settings"]["sliders"]}
a, b, c, d = [sliders(x) for x in dumps]
want(dumps[0]["settings"]["panel"] == "ControlSettingsPanel", "panel %s" % dumps[0]["settings"]["panel"])
want(a["StartMoney"]["value"] == 345 and a["StartMoney"]["text"] == "345.00", "start money slider %s" % a["StartMoney"])
want(a["MinCoinMergeAmount"]["text"] == "03.00" and a["CoinMoveSpeed"]["text"] == "00.60", "record values %s %s" % (a["MinCoinMergeAmount"], a["CoinMoveSpeed"]))
want(b["JokerBuyPrice"]["value"] == 421 and b["MinCoinMergeAmount"]["value"] == 10, "moved %s %s" % (b["JokerBuyPrice"], b["MinCoinMergeAmount"]))
want(b["MinCoinMergeAmount"]["text"] == "10.00" and b["CoinMoveSpeed"]["text"] == "01.25", "texts %s %s" % (b["MinCoinMergeAmount"], b["CoinMoveSpeed"]))
want(c["JokerBuyPrice"]["text"] == "150.00" and c["MinCoinMergeAmount"]["text"] == "03.00", "reset %s %s" % (c["JokerBuyPrice"], c["MinCoinMergeAmount"]))
want(c["GameMaxCoinValue"]["text"] == "05.00" and c["GameMinCoinValue"]["text"] == "01.00", "coin values %s %s" % (c["GameMaxCoinValue"], c["GameMinCoinValue"]))
want(dumps[3]["state"] == "PLAYING" and dumps[3]["settings"]["panel"] is None, "closed: %s" % dumps[3]["state"])
EOF2
saved "$TMP/control"
python3 - "$TMP/saved.json" <<'EOF2' && ok "the control reset's defaults are in the saved record" || fail "the control reset's defaults are in the saved record" "$(cat "$TMP/py")"
import json, sys
g = json.load(open(sys.argv[1]))["MyGameData"]
want = {"MinMergeAmount": 3, "MinSellAmount": 3, "JokerBuyPrice": 150, "StartGameMoney": 50,
        "MaxCoinValuePossibility": 5, "CoinMoveSpeed": 0.6, "CoinMoveDelay": 0.95}
bad = {k: g[k] for k, v in want.items() if abs(g[k] - v) > 1e-4}
sys.exit(1 if bad else 0)
EOF2

# A changed merge size acts on the next check: two coins merge at size 2.
run "$TMP/merge" "${START}set-cell 0 0 9 2\nwait 1\nexpect mergeList == 0\n${OPEN}click ControlSettingsButton\nslider MinCoinMergeAmount 2\nclick ControlSettingsClose\nclick SettingsPanelClose\nset-cell 0 0 9 2\nwait 1\nexpect mergeList >= 1\nquit\n" --development
if [ $? -eq 0 ]; then ok "a merge size of 2 lets a cell of two coins merge"; else fail "a merge size of 2" "$(why)"; fi

# ---- the camera sliders
run "$TMP/freecam" "${START}${OPEN}click CameraSettingsButton\ndump\nslider CameraPosX 3\nslider CameraRotX 50\nslider CameraRotY 20\nslider CameraRotZ 10\ndump\nclick CameraSettingsReset\ndump\nquit\n" --development --camera free
pycheck "free camera: the sliders move the camera; the reset restores the offset and the X and Y angles, not Z" <<'EOF2'
def sliders(d): return {s["name"]: s["value"] for s in d["settings"]["sliders"]}
a, b, c = [sliders(x) for x in dumps]
want(a["CameraRotX"] == 62 and a["CameraPosX"] == 0, "loaded %s" % a)
want(b["CameraPosX"] == 3 and b["CameraRotX"] == 50 and b["CameraRotZ"] == 10, "moved %s" % b)
want(c["CameraPosX"] == 0 and c["CameraRotX"] == 62 and c["CameraRotY"] == 0, "reset %s" % c)
want(c["CameraRotZ"] == 10, "the reset leaves Z: %s" % c["CameraRotZ"])
EOF2
saved "$TMP/freecam"
python3 - "$TMP/saved.json" <<'EOF2' && ok "free camera: the saved angles keep Z after the reset" || fail "free camera: the saved angles keep Z" "$(grep -A4 '"FreeCameraAngles"' "$TMP/saved.json" | tr -d ' \n')"
import json, sys
s = json.load(open(sys.argv[1]))["Settings"]
a, o = s["FreeCameraAngles"], s["FreeCameraPositionOffset"]
sys.exit(0 if (a["X"], a["Y"], a["Z"], o["X"]) == (62, 0, 10, 0) else 1)
EOF2
run "$TMP/targetcam" "${START}${OPEN}click CameraSettingsButton\nslider CameraPosY 4\nclick CameraSettingsClose\nclick SettingsPanelClose\nwait 2\ndump\n${OPEN}click CameraSettingsButton\nclick CameraSettingsReset\nclick CameraSettingsClose\nclick SettingsPanelClose\nwait 2\ndump\nquit\n" --development
pycheck "target camera: the position slider raises the camera; the reset brings it back" <<'EOF2'
a, b = dumps
s = {x["name"]: x["value"] for x in b["settings"]["sliders"]}
want(s["CameraPosY"] == 0, "reset slider %s" % s["CameraPosY"])
# The offset is the pivot's, in the tilted camera's own axes: 4 units along its up.
d = sum((p - q) ** 2 for p, q in zip(a["camera"]["position"], b["camera"]["position"])) ** 0.5
want(abs(d - 4) < 0.1, "the camera moved %.3f: %s -> %s" % (d, a["camera"]["position"], b["camera"]["position"]))
EOF2

# ---- the toggles
run "$TMP/vib" "${START}${OPEN}dump\ntoggle VibrationToggle\ndump\nclick SettingsPanelClose\nquit\n"
pycheck "vibration opened on shows ON; one press shows OFF" <<'EOF2'
want(dumps[0]["settings"]["toggles"] == {"Audio": "ON", "Vibration": "ON"}, "opened %s" % dumps[0]["settings"]["toggles"])
want(dumps[1]["settings"]["toggles"]["Vibration"] == "OFF", "pressed %s" % dumps[1]["settings"]["toggles"])
EOF2
run "$TMP/vib" "wait 1\n${OPEN}dump\nquit\n"
saved "$TMP/vib"
pycheck "after a restart the record holds Vibration false and the button shows OFF" <<'EOF2'
want(dumps[0]["settings"]["toggles"]["Vibration"] == "OFF", "reopened %s" % dumps[0]["settings"]["toggles"])
want(json.load(open(os.environ["TMP"] + "/saved.json"))["Settings"]["Vibration"] is False, "saved Vibration is not false")
EOF2
run "$TMP/audio" "${START}${OPEN}click AudioToggle\ndump\nquit\n"
saved "$TMP/audio"
pycheck "a click on Audio shows OFF and the record's Sounds is false" <<'EOF2'
want(dumps[0]["settings"]["toggles"]["Audio"] == "OFF", "toggles %s" % dumps[0]["settings"]["toggles"])
want(json.load(open(os.environ["TMP"] + "/saved.json"))["Settings"]["Sounds"] is False, "saved Sounds is not false")
EOF2

# ---- who sees what; the board while a panel is open
refused "a player's build shows no level field" "${START}${OPEN}expect settings.panel == SettingsPanel\nclick LevelNumberField\n" "'LevelNumberField' is not shown"
for n in CameraSettingsButton ControlSettingsButton; do
  refused "a player's build has no $n" "${START}${OPEN}click $n\n" "'$n' is not shown"
done
run "$TMP/reset" "${START}set money 77\n${OPEN}click ResetGameButton\ndump\nclick ResetGameCancel\nexpect money == 77\nclick ResetGameButton\nclick ResetGameConfirm\nwait 2\ndump\nquit\n"
pycheck "the reset-game button asks first; the confirmation resets the progress and reloads" <<'EOF2'
a, b = dumps
want(a["money"] == 77 and a["settings"]["panel"] == "SettingsPanel", "asked: %s %s" % (a["money"], a["settings"]["panel"]))
want(b["money"] == 0 and b["state"] == "MAIN_MENU" and b["settings"]["panel"] is None, "reset: %s %s" % (b["money"], b["state"]))
want(b["tutorial"]["done"] is False, "the tutorial starts again")
EOF2
run "$TMP/board" "${START}dump\n${OPEN}path 3,1 3,2 3,3\nwait 3\ndump\nquit\n"
pycheck "while the settings are open a path on the board stacks nothing" <<'EOF2'
want(dumps[0]["board"]["cells"][3][3] == dumps[1]["board"]["cells"][3][3], "cell 3,3 %s -> %s" % (dumps[0]["board"]["cells"][3][3], dumps[1]["board"]["cells"][3][3]))
want(dumps[1]["state"] == "SETTINGS", "state %s" % dumps[1]["state"])
EOF2

# ---- the commands' bad input: a clear message and exit 2
refused "slider needs a shown slider" "${START}slider JokerBuyPrice 3\n" "'JokerBuyPrice' is not shown" --development
refused "slider needs a number" "${START}${OPEN}click ControlSettingsButton\nslider JokerBuyPrice lots\n" "bad number" --development
refused "slider on something that is not one" "${START}${OPEN}slider SettingsPanelClose 3\n" "is not a slider" --development
refused "toggle on something that is not one" "${START}${OPEN}toggle SettingsPanelClose\n" "is not an on/off button" --development
refused "type into something that is not a field" "${START}${OPEN}type AudioToggle 3\n" "is not a text field" --development

finish
