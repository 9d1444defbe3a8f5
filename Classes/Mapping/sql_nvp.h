#pragma once

namespace marrowdin {

/// \brief A column name paired with the record member that holds it, as `hibernate` presents them.
template <class M>
struct sql_nvp {
    const char* name;
    M& value;
};

template <class M>
sql_nvp<M> make_nvp(const char* name, M& value) {
    return sql_nvp<M>{name, value};
}

}  // namespace marrowdin

/// The member's own name is the column name, so the two can never drift apart.
#define MARROWDIN_NVP(member) ::marrowdin::make_nvp(#member, member)
