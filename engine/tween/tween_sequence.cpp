// Tween sequences: the timeline a sequence steps over, and the Sequence calls
// that build it.
#include "engine/tween/tween_pool.h"

namespace engine::tween {

// ============================================================ sequences
//
// A sequence's clock (seqTime) moves over its timeline; each step visits the
// children it passes. Forward, in insertion order: a child whose start has
// been reached plays to its local time (reading its start values the first
// time), and fires its callbacks; a finished child is left alone. Backward (a
// yoyo loop coming back), in reverse order: children are set back, firing only
// OnUpdate. A Restart loop first rewinds every child to its start, in reverse
// order, firing nothing. Callback items fire once per forward pass over them.

bool TweenManager::Impl::LoopsForwardTo(Entry& c, int k, float pos, bool callbacks) {
    const std::uint32_t gen = c.gen, epoch = c.epoch;
    if (c.completedLoops > k) c.completedLoops = k;
    while (c.completedLoops < k) {
        c.position = c.duration;
        Render(c, callbacks);
        if (!Same(c, gen, epoch)) return false;
        ++c.completedLoops;
        if (callbacks) Fire(c, &Entry::onStepComplete);
        if (!Same(c, gen, epoch)) return false;
        c.position = 0;
        if (c.kind == Kind::Sequence && c.loopType != LoopType::Yoyo) SeqRewind(c);
    }
    c.position = pos;
    Render(c, callbacks);
    return Same(c, gen, epoch);
}

void TweenManager::Impl::ChildForward(Entry& c, float t, float total, bool callbacks) {
    const std::uint32_t gen = c.gen, epoch = c.epoch;
    if (!c.started) {
        Startup(c);
        c.started = true;
        if (callbacks) {
            Fire(c, &Entry::onPlay);
            if (!Same(c, gen, epoch)) return;
        }
    }
    const int lastLoop = std::max(c.loops, 1) - 1;
    if (c.duration <= 0 || t >= total) {
        if (!LoopsForwardTo(c, lastLoop, c.duration, callbacks)) return;
        c.complete = true;
        if (!callbacks) return;
        Fire(c, &Entry::onUpdate);
        if (Same(c, gen, epoch)) Fire(c, &Entry::onStepComplete);
        if (Same(c, gen, epoch)) Fire(c, &Entry::call);
        if (Same(c, gen, epoch)) Fire(c, &Entry::onComplete);
        return;
    }
    int k = std::min(static_cast<int>(t / c.duration), lastLoop);
    float pos = std::min(t - static_cast<float>(k) * c.duration, c.duration);
    if (k > 0 && pos <= 0) {  // exactly on a loop's end: show that end
        --k;
        pos = c.duration;
    }
    if (!LoopsForwardTo(c, k, pos, callbacks)) return;
    if (callbacks) Fire(c, &Entry::onUpdate);
}

void TweenManager::Impl::ChildBackward(Entry& c, float t, bool callbacks) {
    int k = 0;
    float pos = 0;
    if (c.duration > 0) {
        k = std::min(static_cast<int>(t / c.duration), std::max(c.loops, 1) - 1);
        pos = std::min(t - static_cast<float>(k) * c.duration, c.duration);
        if (k > 0 && pos <= 0) {
            --k;
            pos = c.duration;
        }
    }
    c.completedLoops = k;
    c.position = pos;
    c.complete = false;
    const std::uint32_t gen = c.gen, epoch = c.epoch;
    Render(c, callbacks);
    if (callbacks && Same(c, gen, epoch)) Fire(c, &Entry::onUpdate);
}

void TweenManager::Impl::SeqRewind(Entry& s) {
    for (size_t i = s.children.size(); i-- > 0;) {
        const Child ch = s.children[i];
        Entry* c = Find(ch.index, ch.gen);
        if (!c || !c->started) continue;
        c->completedLoops = 0;
        c->position = 0;
        c->complete = false;
        if (c->kind == Kind::Sequence)
            SeqRewind(*c);
        else
            Render(*c, false);
    }
    s.seqTime = 0;
}

void TweenManager::Impl::SeqGoto(Entry& s, float time, bool callbacks) {
    const std::uint32_t gen = s.gen, epoch = s.epoch;
    const float prev = s.seqTime;
    s.seqTime = time;
    if (time >= prev) {
        for (size_t i = 0; i < s.children.size(); ++i) {
            const Child ch = s.children[i];  // a copy: callbacks may add items
            if (time < ch.at) continue;
            Entry* c = Find(ch.index, ch.gen);
            if (!c || (c->started && c->complete)) continue;
            float local = std::min(time - ch.at, ch.total);
            // Float sums of start and length can end a hair short of an item's end
            // (1.3f - 1.0f < 0.3f): within that rounding the item has ended.
            if (ch.total - local <= 1e-5f * std::max(1.0f, ch.total)) local = ch.total;
            ChildForward(*c, local, ch.total, callbacks);
            if (!Same(s, gen, epoch)) return;
        }
    } else {
        for (size_t i = s.children.size(); i-- > 0;) {
            const Child ch = s.children[i];
            Entry* c = Find(ch.index, ch.gen);
            if (!c || !c->started) continue;
            const float local = time - ch.at;
            const float now = c->complete ? ch.total
                                          : static_cast<float>(c->completedLoops) * c->duration + c->position;
            if (c->complete ? !(local < ch.total || (ch.total <= 0 && local < 0)) : !(local < now)) continue;
            ChildBackward(*c, std::max(local, 0.0f), callbacks);
            if (!Same(s, gen, epoch)) return;
        }
    }
}

void TweenManager::Impl::AddChild(Entry& s, std::uint32_t ci, float at) {
    Entry& c = At(ci);
    if (c.loops < 0) c.loops = 1;  // an endless child would never let the sequence end
    const float total = c.duration * static_cast<float>(std::max(c.loops, 1));
    const float start = std::max(at, 0.0f) + c.delay;
    c.delay = 0;
    c.delayElapsed = 0;
    c.parent = s.self;
    c.paused = false;
    listsDirty = true;
    s.children.push_back({ci, c.gen, start, total});
    s.lastInsert = std::max(at, 0.0f);
    s.duration = std::max(s.duration, start + total);
}

// ============================================================ building a sequence

Sequence MakeSequence() {
    TweenManager::Impl* m = Mgr();
    if (!m) return {};
    const std::uint32_t idx = m->Alloc(Kind::Sequence, false);
    return Access::MakeSeq(idx, m->At(idx).gen);
}

namespace {

/// The sequence and the (top-level, not yet started) tween to add to it.
bool ResolvePair(const Sequence& s, const Tween& t, TweenManager::Impl*& m, Entry*& se, Entry*& te) {
    se = Access::Resolve(s, &m);
    if (!se || se->kind != Kind::Sequence) return false;
    te = m->Find(t.index(), t.generation());
    if (!te || te == se || te->parent != kNone || te->started) return false;
    // A sequence may not contain itself.
    for (std::uint32_t p = se->parent; p != kNone; p = m->At(p).parent)
        if (p == te->self) return false;
    return true;
}

}  // namespace

Sequence& Sequence::Append(Tween t) {
    TweenManager::Impl* m;
    Entry *se, *te;
    if (ResolvePair(*this, t, m, se, te)) m->AddChild(*se, te->self, se->duration);
    return *this;
}

Sequence& Sequence::Join(Tween t) {
    TweenManager::Impl* m;
    Entry *se, *te;
    if (ResolvePair(*this, t, m, se, te)) m->AddChild(*se, te->self, se->lastInsert);
    return *this;
}

Sequence& Sequence::AppendCallback(Fn fn) {
    TweenManager::Impl* m = nullptr;
    Entry* s = Access::Resolve(*this, &m);
    if (!s || s->kind != Kind::Sequence) return *this;
    const std::uint32_t ci = m->Alloc(Kind::Callback, false);
    m->At(ci).call = std::move(fn);
    m->AddChild(*s, ci, s->duration);
    return *this;
}

}  // namespace engine::tween
