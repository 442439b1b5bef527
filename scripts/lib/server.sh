# The local reference server's files, shared by scripts/serve and scripts/play.
# Everything lives in one private folder under the XDG data dir, made on first use:
#   certs/ca.crt, certs/server.crt, certs/server.key   (scripts/lib/make-certs)
#   server.conf   listen, certificate, database and the cloud-save credentials (mode 0600)
#   progress.sqlite, server.log

# combwork_server_dir: the folder, or nothing when neither XDG_DATA_HOME nor HOME is set.
combwork_server_dir() {
  if [[ "${XDG_DATA_HOME:-}" == /* ]]; then
    echo "$XDG_DATA_HOME/combwork-server"
  elif [[ -n "${HOME:-}" ]]; then
    echo "$HOME/.local/share/combwork-server"
  fi
}

# combwork_server_prepare ROOT DIR: makes the certificates (again when they are about to
# expire) and the config with fresh credentials, unless they are there.
combwork_server_prepare() {
  local root="$1" dir="$2"
  mkdir -p "$dir"
  chmod 700 "$dir"
  if ! openssl x509 -checkend 86400 -noout -in "$dir/certs/server.crt" >/dev/null 2>&1; then
    "$root/scripts/lib/make-certs" "$dir/certs"
  fi
  if [[ ! -f "$dir/server.conf" ]]; then
    # "combwork:" and 27 characters make the 48-character Base64 the game expects.
    local password
    password="$(openssl rand -hex 14 | cut -c1-27)"
    (
      umask 077
      cat >"$dir/server.conf.partial" <<CONF
# The local combwork-server, made by scripts/serve. Flags given to scripts/serve win.
listen = 127.0.0.1:8443
cert = $dir/certs/server.crt
key = $dir/certs/server.key
database = sqlite:$dir/progress.sqlite
cloud_save_user = combwork
cloud_save_password = $password
CONF
    )
    mv "$dir/server.conf.partial" "$dir/server.conf"
  fi
}

# combwork_server_setting DIR KEY: one value of the server's config.
combwork_server_setting() {
  sed -n "s/^$2 *= *//p" "$1/server.conf" | tail -n 1
}
