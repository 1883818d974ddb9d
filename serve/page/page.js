// numchart's page without reloading: the form's chart fetched and shown in
// place (its URL in the address bar, as the form would have sent it), and
// the print button, which needs a script. Without this file the page works
// the same, page by page.
"use strict";

function wire() {
  const print = document.getElementById("print");
  if (print) {
    print.hidden = false;
    print.addEventListener("click", () => window.print());
  }
}

async function show(url, remember) {
  const response = await fetch(url, { headers: { Accept: "text/html" } });
  const page = new DOMParser().parseFromString(await response.text(), "text/html");
  const main = page.querySelector("main");
  if (!main) throw new Error("no page");
  document.querySelector("main").replaceWith(main);
  document.querySelector("header").replaceWith(page.querySelector("header"));
  document.title = page.title;
  document.documentElement.lang = page.documentElement.lang;
  if (remember) history.pushState(null, "", url);
  wire();
  const again = document.getElementById("spust");
  if (again) again.focus();
}

document.addEventListener("submit", (event) => {
  if (event.target.id !== "entry") return;
  event.preventDefault();
  const url = "/?" + new URLSearchParams(new FormData(event.target)).toString();
  show(url, true).catch(() => {
    location.href = url;
  });
});

window.addEventListener("popstate", () => {
  show(location.href, false).catch(() => location.reload());
});

wire();
