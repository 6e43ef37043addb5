// SmallFn: a copyable callable with inline storage, used for tween callbacks,
// getters and setters so that starting a tween does not touch the heap.
//
// A callable up to `Capacity` bytes (48 by default: six pointers, or a
// std::string plus two pointers) that moves without throwing is stored inline.
// Larger ones still work but are boxed on the heap; `onHeap()` tells which.
// Calling an empty SmallFn does nothing and returns a value-initialised R, so
// a missing callback is never a crash.
#pragma once

#include <cstddef>
#include <functional>
#include <new>
#include <stdexcept>
#include <type_traits>
#include <utility>

namespace engine::tween {

template <class Sig, std::size_t Capacity = 48>
class SmallFn;

namespace detail {
template <class T>
struct IsStdFunction : std::false_type {};
template <class S>
struct IsStdFunction<std::function<S>> : std::true_type {};
}  // namespace detail

template <class R, class... A, std::size_t Capacity>
class SmallFn<R(A...), Capacity> {
public:
    static constexpr std::size_t kCapacity = Capacity;

    SmallFn() noexcept = default;
    SmallFn(std::nullptr_t) noexcept {}

    template <class F, class D = std::decay_t<F>>
        requires(!std::is_same_v<D, SmallFn> && std::is_invocable_r_v<R, D&, A...>)
    SmallFn(F&& f) {  // NOLINT: implicit on purpose (lambdas convert)
        if constexpr (std::is_pointer_v<D> || std::is_member_pointer_v<D> || detail::IsStdFunction<D>::value) {
            if (!f) return;  // an empty std::function or a null pointer stays empty
        }
        if constexpr (kInline<D>) {
            ::new (static_cast<void*>(buf_)) D(std::forward<F>(f));
        } else {
            *reinterpret_cast<D**>(buf_) = new D(std::forward<F>(f));
        }
        ops_ = &kOps<D>;
    }

    SmallFn(const SmallFn& o) {
        if (o.ops_) {
            o.ops_->copy(buf_, o.buf_);
            ops_ = o.ops_;
        }
    }
    SmallFn(SmallFn&& o) noexcept {
        if (o.ops_) {
            o.ops_->move(buf_, o.buf_);
            ops_ = o.ops_;
            o.ops_ = nullptr;
        }
    }
    SmallFn& operator=(const SmallFn& o) {
        if (this != &o) {
            SmallFn tmp(o);
            *this = std::move(tmp);
        }
        return *this;
    }
    SmallFn& operator=(SmallFn&& o) noexcept {
        if (this != &o) {
            reset();
            if (o.ops_) {
                o.ops_->move(buf_, o.buf_);
                ops_ = o.ops_;
                o.ops_ = nullptr;
            }
        }
        return *this;
    }
    SmallFn& operator=(std::nullptr_t) noexcept {
        reset();
        return *this;
    }
    ~SmallFn() { reset(); }

    void reset() noexcept {
        if (ops_) {
            ops_->destroy(buf_);
            ops_ = nullptr;
        }
    }
    explicit operator bool() const noexcept { return ops_ != nullptr; }
    /// True when the callable was too large (or throwing on move) to live inline.
    bool onHeap() const noexcept { return ops_ && ops_->heap; }

    R operator()(A... a) const {
        if (!ops_) {
            if constexpr (std::is_void_v<R>)
                return;
            else
                return R{};
        }
        return ops_->call(const_cast<unsigned char*>(buf_), std::forward<A>(a)...);
    }

private:
    struct Ops {
        R (*call)(void*, A&&...);
        void (*move)(void* dst, void* src) noexcept;  // leaves src destroyed
        void (*copy)(void* dst, const void* src);
        void (*destroy)(void*) noexcept;
        bool heap;
    };

    template <class D>
    static constexpr bool kInline = sizeof(D) <= Capacity && alignof(D) <= alignof(std::max_align_t) &&
                                    std::is_nothrow_move_constructible_v<D>;

    template <class D>
    static D* Get(void* p) {
        if constexpr (kInline<D>)
            return std::launder(static_cast<D*>(p));
        else
            return *static_cast<D**>(p);
    }

    template <class D>
    static R Call(void* p, A&&... a) {
        return std::invoke(*Get<D>(p), std::forward<A>(a)...);
    }
    template <class D>
    static void Move(void* dst, void* src) noexcept {
        if constexpr (kInline<D>) {
            D* s = Get<D>(src);
            ::new (dst) D(std::move(*s));
            s->~D();
        } else {
            *static_cast<D**>(dst) = *static_cast<D**>(src);
        }
    }
    template <class D>
    static void Copy(void* dst, const void* src) {
        if constexpr (std::is_copy_constructible_v<D>) {
            const D& s = *Get<D>(const_cast<void*>(src));
            if constexpr (kInline<D>)
                ::new (dst) D(s);
            else
                *static_cast<D**>(dst) = new D(s);
        } else {
            throw std::logic_error("SmallFn: copying a move-only callable");
        }
    }
    template <class D>
    static void Destroy(void* p) noexcept {
        if constexpr (kInline<D>)
            Get<D>(p)->~D();
        else
            delete Get<D>(p);
    }
    template <class D>
    static constexpr Ops kOps{&Call<D>, &Move<D>, &Copy<D>, &Destroy<D>, !kInline<D>};

    alignas(std::max_align_t) unsigned char buf_[Capacity];
    const Ops* ops_ = nullptr;
};

}  // namespace engine::tween
