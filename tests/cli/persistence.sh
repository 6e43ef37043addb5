#!/usr/bin/env bash
# The save as a player meets it across restarts: numbers the game counts up to
# its limits are saved at the limit the reader holds (the next start keeps
# them), a save holding a number beyond its member's rule loads with that one
# member mended, and bytes after the record are kept aside.
# Usage: persistence.sh COINSTACK_BINARY SOURCE_DIR
source "$(dirname "$0")/../lib/checks.sh" "$@"
export TMP  # the python checks read the run's log lines

# ---- the writer saturates at the reader's limits
export D="$TMP/rich"
if run "$D" 'wait 1\nset money 2100000000\nsave\nquit\n' && run "$D" 'wait 1\ndump\n'; then
  pycheck "money of 2,100,000,000 is saved at the limit, 1,000,000,000, and the next start keeps it" <<'PY'
want(last["money"] == 1000000000, "money %r after the restart" % last["money"])
log = open(os.path.join(os.environ["D"], "coinstack.log")).read()
want("out of range" not in log and "damaged" not in log, "the start logged: " + log[-300:])
want(not os.path.exists(os.path.join(os.environ["D"], "GameData.corv.bad")), "a .bad copy was made")
PY
else
  fail "money of 2,100,000,000 is saved at the limit" "$(why)"
fi

# ---- one value beyond its rule: that member is mended, the rest loads
export D="$TMP/mended"
if fresh_save "$D" 'g["CurrentMoney"] = 4321; g["DoneTutorial"] = True; g["CoinMoveSpeed"] = -3; d["LevelNumber"] = 2147483647'; then
  cp "$D/GameData.corv" "$TMP/mended.corv"
  if run "$D" 'wait 1\ndump\nquit\n'; then
    pycheck "a save with a level of 2,147,483,647 and a negative flight time loads, those two mended" <<'PY'
want(last["money"] == 4321, "money %r" % last["money"])
want(last["tutorial"]["done"] is True, "tutorial %r" % last["tutorial"])
want(last["level"] == 1000000000, "level %r" % last["level"])
err = open(os.path.join(os.environ["TMP"], "err")).read()
lines = [l for l in err.splitlines() if "the save is damaged" in l]
want(len(lines) == 2, "damage lines: %r" % lines)
want(any("GameData.LevelNumber holds 2147483647" in l for l in lines), "no level line: %r" % lines)
want(any("GameData.MyGameData.CoinMoveSpeed holds -3" in l for l in lines), "no speed line: %r" % lines)
PY
    if cmp -s "$D/GameData.corv.bad" "$TMP/mended.corv"; then ok "  … and the file as it was is kept as .bad"
    else fail "  … and the file as it was is kept as .bad"; fi
    run "$D" 'wait 1\nquit\n'
    if ! grep -q "damaged" "$TMP/err"; then ok "  … and the next start reads the mended save without a word"
    else fail "  … and the next start reads the mended save without a word" "$(grep damaged "$TMP/err" | head -1)"; fi
  else
    fail "a save with a level of 2,147,483,647 loads" "$(why)"
  fi
fi

# ---- bytes after the record
D="$TMP/junk"
if fresh_save "$D" 'g["CurrentMoney"] = 77'; then
  head -c 100 /dev/zero | tr '\0' 'J' >>"$D/GameData.corv"
  cp "$D/GameData.corv" "$TMP/junk.corv"
  if run "$D" 'wait 1\nexpect money == 77\nquit\n' && [ "$(grep -c "100 byte(s) follow the record" "$TMP/err")" = 1 ] &&
     cmp -s "$D/GameData.corv.bad" "$TMP/junk.corv" && [ "$(stat -c %s "$D/GameData.corv")" -lt "$(stat -c %s "$TMP/junk.corv")" ]; then
    ok "100 bytes after the record: the record loads, one warning, the file kept as .bad, the next save ends with the record"
  else
    fail "100 bytes after the record" "$(why)"
  fi
fi

finish
