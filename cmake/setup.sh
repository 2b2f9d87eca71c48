# Sourced by ./play and ./check from the repository's root.

install_missing_packages() {
    local package missing=() as_root=()
    while read -r package; do
        [[ $(dpkg-query -W -f='${db:Status-Status}' "$package" 2>/dev/null) == installed ]] ||
            missing+=("$package")
    done < <(grep -v '^\(#\|$\)' packages.txt)
    ((${#missing[@]})) || return 0

    echo "== Installing ${missing[*]}"
    ((EUID == 0)) || as_root=(sudo)
    "${as_root[@]}" apt-get update
    "${as_root[@]}" env DEBIAN_FRONTEND=noninteractive \
        apt-get install --yes --no-install-recommends "${missing[@]}"
}

# build PRESET DIRECTORY
build() {
    echo "== Building"
    [[ -f $2/build.ninja ]] || cmake --preset "$1"
    cmake --build --preset "$1"
}
