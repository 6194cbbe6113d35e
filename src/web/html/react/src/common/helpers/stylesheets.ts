// The build marks the page's stylesheets as deferred (media="print") so that the frame in
// index.html paints before they arrive. Switch them on and wait until every one has loaded,
// so that nothing is ever shown unstyled.
export function deferredStylesheetsLoaded(doc: Document = document): Promise<void> {
  const links = [...doc.querySelectorAll<HTMLLinkElement>('link[rel="stylesheet"][data-deferred]')];
  return Promise.all(
    links.map(
      (link) =>
        new Promise<void>((resolve) => {
          link.media = 'all';
          // A sheet already fetched is there; otherwise wait (a failed one must not stop the app).
          if (link.sheet) resolve();
          else {
            link.addEventListener('load', () => resolve(), { once: true });
            link.addEventListener('error', () => resolve(), { once: true });
          }
        }),
    ),
  ).then(() => undefined);
}
