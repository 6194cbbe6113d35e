import { test } from 'node:test';
import assert from 'node:assert/strict';
import { useApp } from './support/harness.mjs';
import { screenshot } from './support/browser.mjs';

const app = useApp();

async function categories() {
  return app.program.api('GET', '/api/transaction-categories');
}

test('categories in two levels are created, corrected, refused where the program says so and deleted', async () => {
  const page = await app.open();
  await page.goto(app.program.url + '/#/settings/profile');
  await page.getByTestId('nav-categories').click();
  await page.getByText('Nicio categorie de tranzacții').waitFor();
  await screenshot(page, 'transaction-categories-empty');

  // A top-level category, typed in and saved with Enter.
  await page.getByTestId('add-category').first().click();
  await page.getByTestId('category-name').fill('Utilități');
  await page.getByTestId('category-color').fill('#3B82F6');
  await page.getByTestId('category-description').fill('Facturi lunare');
  await page.getByTestId('category-description').press('Enter');
  await page.getByText('Categoria a fost salvată.').first().waitFor();
  await page.getByTestId('category-row').filter({ hasText: 'Utilități' }).waitFor();

  // A subcategory from the parent's own row: the parent is already chosen.
  await page.getByTestId('category-row').filter({ hasText: 'Utilități' }).getByRole('button', { name: 'Adaugă subcategorie' }).click();
  assert.equal(await page.getByTestId('category-parent').inputValue(), 'Utilități');
  await page.getByTestId('category-name').fill('Energie electrică');
  await page.getByTestId('category-save').click();
  const sub = page.getByTestId('subcategory-row').filter({ hasText: 'Energie electrică' });
  await sub.waitFor();
  await page.getByText('1 subcategorie').waitFor();

  // A name over 100 characters is refused with the program's words.
  await page.getByTestId('add-category').first().click();
  await page.getByTestId('category-name').fill('x'.repeat(101));
  await page.getByTestId('category-save').click();
  await page.getByText('Category name cannot exceed 100 characters').waitFor();
  await screenshot(page, 'transaction-categories-too-long');
  await page.getByRole('button', { name: 'Anulează' }).click();

  // A parent deleted while the form was open: the program refuses and the list catches up.
  const transport = await app.program.api('POST', '/api/transaction-categories', { name: 'Transport' });
  await page.reload();
  await page.getByTestId('category-row').filter({ hasText: 'Transport' }).waitFor();
  await page.getByTestId('add-category').first().click();
  await page.getByTestId('category-name').fill('Taxi');
  await page.getByTestId('category-parent').click();
  await page.getByRole('option', { name: 'Transport' }).click();
  await app.program.api('DELETE', `/api/transaction-categories/${transport.id}`);
  await page.getByTestId('category-save').click();
  await page.getByText(`Parent category ${transport.id} not found`).waitFor();
  await screenshot(page, 'transaction-categories-parent-gone');
  await page.getByRole('button', { name: 'Anulează' }).click();
  await page.getByTestId('category-row').filter({ hasText: 'Transport' }).waitFor({ state: 'detached' });

  // Renaming the subcategory and giving it a colour of its own.
  await sub.getByRole('button', { name: 'Editează' }).click();
  await page.getByTestId('category-name').fill('Electricitate');
  await page.getByTestId('category-color').fill('#EAB308');
  await page.getByTestId('category-save').click();
  await page.getByTestId('subcategory-row').filter({ hasText: 'Electricitate' }).waitFor();
  await screenshot(page, 'transaction-categories-list');

  // A category with subcategories cannot be moved under another one.
  await page.getByTestId('category-row').filter({ hasText: 'Utilități' }).getByRole('button', { name: 'Editează' }).click();
  assert.equal(await page.getByTestId('category-parent').isDisabled(), true);
  await page.getByText('Are subcategorii, deci rămâne categorie principală.').waitFor();
  await page.keyboard.press('Escape');

  // Deleting the parent leaves its subcategory without one, shown apart until it is fixed.
  await page.getByTestId('category-row').filter({ hasText: 'Utilități' }).getByRole('button', { name: 'Șterge' }).click();
  await page.getByText('Subcategoriile ei (1) rămân').waitFor();
  await page.getByTestId('confirm-delete').click();
  await page.getByText('Categoria a fost ștearsă.').first().waitFor();
  const detached = page.getByTestId('detached-categories');
  await detached.getByText('Electricitate').waitFor();
  await screenshot(page, 'transaction-categories-detached');

  await detached.getByRole('button', { name: 'Editează' }).click();
  await page.getByText('Categoria părinte a fost ștearsă').waitFor();
  await page.getByTestId('category-save').click();
  await page.getByTestId('category-row').filter({ hasText: 'Electricitate' }).waitFor();
  await detached.waitFor({ state: 'detached' });
  const left = await categories();
  assert.deepEqual(
    left.map((c) => [c.name, c.color, c.parent_id]),
    [['Electricitate', '#EAB308', null]],
  );

  await page.getByRole('button', { name: 'Șterge' }).click();
  await page.getByTestId('confirm-delete').click();
  await page.getByText('Nicio categorie de tranzacții').waitFor();
  assert.deepEqual(await categories(), []);
  app.assertClean();
});

test('the screen speaks English too', async () => {
  const top = await app.program.api('POST', '/api/transaction-categories', { name: 'Software', color: '#8B5CF6' });
  await app.program.api('POST', '/api/transaction-categories', { name: 'Hosting', parent_id: top.id });
  const page = await app.open({ language: 'en' });
  await page.goto(app.program.url + '/#/settings/categories');
  await page.getByRole('heading', { name: 'Transaction categories' }).waitFor();
  await page.getByTestId('nav-categories').getByText('Categories').waitFor();
  await page.getByText('1 subcategory').waitFor();

  await page.getByTestId('category-row').getByRole('button', { name: 'Add subcategory' }).click();
  await page.getByTestId('category-name').fill('   ');
  await page.getByTestId('category-save').click();
  await page.getByText('Required field').waitFor();
  await page.getByTestId('category-name').fill('y'.repeat(101));
  await page.getByTestId('category-save').click();
  await page.getByText('Category name cannot exceed 100 characters').waitFor();
  await screenshot(page, 'transaction-categories-english');
  app.assertClean();
});
